#pragma once
// Event handlers run through here, as the event loop runs them: an error that escapes a
// handler never unwinds through Qt; the application reports it once the current event is
// done and the program goes on.
#include <functional>
#include <utility>

namespace vcl {

class Exception;

// Shows the application's error box for `e`: the error icon, the application's title as
// caption and the message with a full stop appended. Queued behind the current event,
// because a modal box must not open inside a focus change.
void ReportException(const Exception& e);

namespace detail {
void Guarded(const std::function<void()>& call);
}

// Runs `handler(args...)` when the handler is set.
template <class Handler, class... Args>
void Dispatch(const Handler& handler, Args&&... args) {
    if (!handler) return;
    detail::Guarded([&] { handler(std::forward<Args>(args)...); });
}

}  // namespace vcl
