#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace inputs {

// Told the place of each write to the values it watches; one per value at most (the
// document's history), so that watching costs no listener of its own per value.
class VarWatcher {
public:
    virtual void written(std::uint32_t place) = 0;

protected:
    ~VarWatcher() = default;
};

// A value that tells its listeners of every write, so that a slider and an entry can
// share one and rules can read and set it without any widget.
template <class T>
class Var {
public:
    using Listener = std::function<void(const T&)>;

    explicit Var(T value = T{}) : value_(std::move(value)) {}

    const T& get() const { return value_; }

    // Notifies every listener, also when the value does not change.
    void set(T value) {
        if (own_) own_(*this, value);
        value_ = std::move(value);
        if (watcher_) watcher_->written(place_);
        const auto listeners = listeners_;  // a listener may add or remove listeners
        for (const auto& [id, fn] : listeners) fn(value_);
    }

    // Returns an id for remove_listener.
    int on_change(Listener fn) {
        listeners_.emplace_back(++last_id_, std::move(fn));
        return last_id_;
    }
    void remove_listener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }

    // `w` is told `place` on every write from now on, instead of any watcher before.
    void watch(VarWatcher* w, std::uint32_t place) {
        watcher_ = w;
        place_ = place;
    }
    void unwatch(const VarWatcher* w) {
        if (watcher_ == w) watcher_ = nullptr;
    }
    bool watched_by(const VarWatcher* w) const { return watcher_ == w; }

protected:
    // A derived value's own bookkeeping, told of every write before the value changes
    // (with the value it changes to) and before anyone else; a plain function, so that
    // it costs no listener (and no heap block) per value.
    using OwnUpdate = void (*)(Var&, const T& next);
    void own_update(OwnUpdate fn) { own_ = fn; }

private:
    T value_;
    OwnUpdate own_ = nullptr;
    VarWatcher* watcher_ = nullptr;
    std::uint32_t place_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int last_id_ = 0;
};

using TextVar = Var<std::string>;
using BoolVar = Var<bool>;
using TextVarPtr = std::shared_ptr<TextVar>;
using BoolVarPtr = std::shared_ptr<BoolVar>;

inline TextVarPtr make_text_var(std::string value = {}) { return std::make_shared<TextVar>(std::move(value)); }
inline BoolVarPtr make_bool_var(bool value = false) { return std::make_shared<BoolVar>(value); }

}  // namespace inputs
