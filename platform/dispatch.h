#pragma once
// Event handlers run through here, as the event loop runs them: an error that escapes a
// handler never unwinds through Qt. Once the current event is done, the application shows
// it in an error box (the error icon, the application's title as caption, the message with
// a full stop appended) and the program goes on. The box waits for the event's end because
// a modal box must not open inside a focus change.
#include <functional>
#include <utility>

namespace vcl {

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
