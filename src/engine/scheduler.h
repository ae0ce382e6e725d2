// Delayed and repeating calls keyed by operation name, run in real time on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace fw {

class Component;

class Scheduler {
public:
    static constexpr size_t kNameCapacity = 40;

    explicit Scheduler(size_t capacity = 1024);

    void Schedule(Component* owner, std::string_view name, double due, double rate,
                  std::function<void()> fn);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool IsScheduled(const Component* owner, std::string_view name) const;
    // Runs every call due at `now`; each call runs at most once per frame.
    void RunDue(double now);
    size_t pending() const { return heap_.size(); }
    void Clear();

private:
    // A call waiting or running; it stays in its slot until it has run or is cancelled.
    struct Entry {
        double due = 0;
        double rate = -1;  // below 0: runs once
        Component* owner = nullptr;
        std::array<char, kNameCapacity> name{};
        uint8_t nameLength = 0;
        bool cancelled = false;
        std::function<void()> fn;

        std::string_view Name() const { return {name.data(), nameLength}; }
    };
    // What the heap orders: small and plainly copied, so its sifting stays cheap.
    struct Key {
        double due = 0;
        uint64_t seq = 0;
        const Component* owner = nullptr;
        uint32_t slot = 0;
    };
    static bool Later(const Key& a, const Key& b);
    bool Matches(const Entry& e, const Component* owner, std::string_view name) const;
    uint32_t NewSlot();
    void FreeSlot(uint32_t slot);
    void Push(uint32_t slot);
    // Drops the waiting calls `match` picks, with their slots.
    template <class Match>
    void RemoveWaiting(Match match);

    std::vector<Key> heap_;
    std::vector<Entry> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> batch_;  // slots taken by the RunDue under way
    uint64_t nextSeq_ = 0;
};

}  // namespace fw
