#pragma once

namespace lexmoor::wire {

// How large a reply may grow. Most replies are a few records; a list of posts carries every
// post's whole body. A wire form that may be larger names its class as
// `static constexpr ReplySize kReplySize`.
enum class ReplySize { record, postList };

template <class T>
constexpr ReplySize replySizeOf() {
    if constexpr (requires { T::kReplySize; }) {
        return T::kReplySize;
    } else {
        return ReplySize::record;
    }
}

}  // namespace lexmoor::wire
