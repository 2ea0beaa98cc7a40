#pragma once
// Events with scoped subscriptions. A subscriber keeps the Connection it gets;
// dropping it (or the subscriber that owns it) stops the calls. A signal may be
// destroyed before its connections, and slots may connect or disconnect while
// the signal is being emitted: slots added during an emission are called from
// the next emission on, slots removed during it are not called any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id) : core(std::move(core)), id(id) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : core(std::move(o.core)), id(std::exchange(o.id, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core = std::move(o.core);
            id = std::exchange(o.id, 0);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto c = core.lock()) c->Disconnect(id);
        core.reset();
        id = 0;
    }
    bool Connected() const { return id != 0 && !core.expired(); }

private:
    std::weak_ptr<detail::SignalCore> core;
    std::uint64_t id = 0;
};

// Holds the connections of one subscriber; they all end with it.
class Connections {
public:
    void Add(Connection c) { items.push_back(std::move(c)); }
    Connections& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void Clear() { items.clear(); }
    bool Empty() const { return items.empty(); }

private:
    std::vector<Connection> items;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() : core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(Slot slot) {
        auto id = ++core->nextId;
        core->slots.push_back({id, std::make_shared<Slot>(std::move(slot))});
        return Connection(core, id);
    }

    void Emit(Args... args) const {
        // Hold the core and the slots so that a slot may drop the signal's owner.
        auto keep = core;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Slot>>> snapshot;
        snapshot.reserve(keep->slots.size());
        for (auto& s : keep->slots) snapshot.emplace_back(s.id, s.fn);
        for (auto& [id, fn] : snapshot) {
            if (!keep->IsConnected(id)) continue;
            (*fn)(args...);
        }
    }

    void operator()(Args... args) const { Emit(std::forward<Args>(args)...); }

    size_t SlotCount() const { return core->slots.size(); }
    void DisconnectAll() { core->slots.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Slot> fn;
    };
    struct Core : detail::SignalCore {
        std::vector<Entry> slots;
        std::uint64_t nextId = 0;
        void Disconnect(std::uint64_t id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if (it->id == id) {
                    slots.erase(it);
                    return;
                }
        }
        bool IsConnected(std::uint64_t id) const {
            for (auto& s : slots)
                if (s.id == id) return true;
            return false;
        }
    };
    std::shared_ptr<Core> core;
};

}  // namespace engine
