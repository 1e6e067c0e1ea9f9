// The explorer's readout texts: the window's format, which the window's own readout of the
// same cell shows; and past 64 bits the number of digits, against big integers worked out
// here, exact to row 10^6 and marked as estimates beyond.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <vector>

#include "cells.h"
#include "form_fixture.h"
#include "ui/explorer_readout.h"

namespace {

using lodra::ExplorerCell;

// C(n, k) for small k as a big integer in base 10^9, least significant limb first.
class Big {
  public:
    static Big Binomial(uint64_t n, uint64_t k) {
        Big b;
        b.limbs_ = {1};
        for (uint64_t i = 0; i < k; ++i) {
            b.Times(n - i);
            b.Over(i + 1);
        }
        return b;
    }
    int Digits() const {
        int d = 9 * int(limbs_.size() - 1);
        for (uint64_t top = limbs_.back(); top; top /= 10) ++d;
        return d;
    }
    int Mod(int m) const {
        uint64_t rest = 0;
        for (size_t i = limbs_.size(); i-- > 0;) rest = (rest * kBase + limbs_[i]) % m;
        return int(rest);
    }

  private:
    static constexpr uint64_t kBase = 1000000000;
    void Times(uint64_t f) {
        unsigned __int128 carry = 0;
        for (uint64_t& l : limbs_) {
            const unsigned __int128 v = (unsigned __int128)l * f + carry;
            l = uint64_t(v % kBase);
            carry = v / kBase;
        }
        for (; carry; carry /= kBase) limbs_.push_back(uint64_t(carry % kBase));
    }
    void Over(uint64_t d) {
        uint64_t rest = 0;
        for (size_t i = limbs_.size(); i-- > 0;) {
            const unsigned __int128 v = (unsigned __int128)rest * kBase + limbs_[i];
            limbs_[i] = uint64_t(v / d);
            rest = uint64_t(v % d);
        }
        while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint64_t> limbs_;
};

struct DigitsCase {
    uint64_t n, r;
    int modulus;
    bool exact;
};

TEST(ExplorerReadout, DigitsPastSixtyFourBits) {
    const uint64_t top = (uint64_t(1) << 62) - 1;
    const DigitsCase cases[] = {
        {67, 33, 4, true},           {67, 34, 10, true},        {1000000, 20, 9, true},
        {1000000, 999990, 7, true},  {1000001, 20, 3, false},   {1000000000000000000, 3, 4, false},
        {top, 5, 10, false},         {top, top - 2, 6, false},  {4294967297, 2, 8, false},
    };
    for (const DigitsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.n << ", " << c.r << ") mod " << c.modulus);
        const Big value = Big::Binomial(c.n, std::min(c.r, c.n - c.r));
        const lodra::ReadoutTexts t = lodra::ExplorerReadout({c.n, c.r}, c.modulus);
        EXPECT_EQ(t.cell, QString(" ( n , r ) = ( %1 , %2 )").arg(c.n).arg(c.r));
        EXPECT_EQ(t.value, QString::fromUtf8(" nCr=(%1%2桁) , nCr ≡ %3 (mod %4)")
                               .arg(c.exact ? "" : "≈")
                               .arg(value.Digits())
                               .arg(value.Mod(c.modulus))
                               .arg(c.modulus));
    }
}

// The middle of row 10^6 has 301027 digits; its residue mod 2 by Lucas' theorem, odd
// exactly where r and n - r share no bit.
TEST(ExplorerReadout, TheMiddleOfRowOneMillion) {
    const uint64_t n = 1000000, r = 500000;
    const int odd = (r & (n - r)) == 0;
    EXPECT_EQ(lodra::ExplorerReadout({n, r}, 2).value,
              QString::fromUtf8(" nCr=(301027桁) , nCr ≡ %1 (mod 2)").arg(odd));
}

TEST(ExplorerReadout, ValuesThatFit) {
    const uint64_t top = (uint64_t(1) << 62) - 1;
    EXPECT_EQ(lodra::ExplorerReadout({66, 33}, 7).value,
              QString::fromUtf8(" nCr=7219428434016265740 , nCr ≡ %1 (mod 7)")
                  .arg(Big::Binomial(66, 33).Mod(7)));
    EXPECT_EQ(lodra::ExplorerReadout({top, 1}, 3).value,
              QString::fromUtf8(" nCr=%1 , nCr ≡ %2 (mod 3)").arg(top).arg(top % 3));
    EXPECT_EQ(lodra::ExplorerReadout({top, top}, 5).value,
              QString::fromUtf8(" nCr=1 , nCr ≡ 1 (mod 5)"));
}

// Over the window's own picture, its readout and the explorer's texts for the same cells.
class WindowReadoutTest : public FormTest {};

TEST_F(WindowReadoutTest, TheWindowShowsTheSameTexts) {
    auto form = MakeActiveForm();
    form->Edit1->SetText("70");
    form->Edit1Exit(form->Edit1);
    for (const int m : {4, 7}) {
        form->ComboBox1->SetItemIndex(m - 2);
        form->ComboBox1Change(form->ComboBox1);
        ASSERT_EQ(form->ModeNo, m);
        for (const auto& [n, r] : {std::pair{0, 0}, {5, 2}, {66, 33}, {69, 1}, {67, 33}, {69, 35}}) {
            SCOPED_TRACE(testing::Message() << "(" << n << ", " << r << ") mod " << m);
            QTest::mouseMove(form->PImage, CellPixel(*form, n, r));
            QCoreApplication::processEvents();
            const lodra::ReadoutTexts t = lodra::ExplorerReadout({uint64_t(n), uint64_t(r)}, m);
            EXPECT_EQ(form->Sbar->Panel(0).Text, t.cell);
            if (form->lodraval[n][r] >= 0) {
                EXPECT_EQ(form->Sbar->Panel(1).Text, t.value);
            } else {
                // Where the window shows dashes the explorer shows digits; the residue alike.
                const QString tail = form->Sbar->Panel(1).Text.section(',', 1);
                EXPECT_EQ(t.value.section(',', 1), tail);
                EXPECT_TRUE(t.value.startsWith(QString::fromUtf8(" nCr=(")));
            }
        }
    }
}

}  // namespace
