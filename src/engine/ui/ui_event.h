#pragma once
// Listener lists for widget events (click, value changed). Content wires them when it builds
// a scene; a copy made by instantiate() keeps the listeners of its template.
#include <functional>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int addListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) const {
        // A listener may add or remove listeners; call the ones present when the event fired.
        auto copy = listeners_;
        for (auto& e : copy)
            e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

} // namespace engine
