#pragma once
// An SDK-style event: handlers subscribe, the simulator raises it on the main thread. A
// handler may be tied to a component; once that component is gone the handler is dropped,
// so an SDK object that outlives a scene never calls into a destroyed component.
#include "engine/core/component.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) {
        entries_.push_back({next_, std::move(handler), {}, false});
        return next_++;
    }
    int add(engine::Component& owner, Handler handler) {
        entries_.push_back({next_, std::move(handler), engine::detail::weakOf(&owner), true});
        return next_++;
    }
    void remove(int token) {
        std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    void invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return gone(e); });
        const auto snapshot = entries_; // handlers may subscribe or unsubscribe while we call them
        for (const auto& e : snapshot)
            if (!gone(e)) e.fn(args...);
    }

private:
    struct Entry {
        int token;
        Handler fn;
        std::weak_ptr<engine::Component> owner;
        bool bound;
    };
    // A component waiting for its destroy at the end of the frame is as good as gone.
    static bool gone(const Entry& e) {
        if (!e.bound) return false;
        auto owner = e.owner.lock();
        return !owner || owner->markedForDestroy();
    }
    std::vector<Entry> entries_;
    int next_ = 1;
};

} // namespace platform
