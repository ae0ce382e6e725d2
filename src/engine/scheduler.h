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
    struct Entry {
        double due = 0;
        double rate = -1;  // below 0: runs once
        uint64_t seq = 0;
        Component* owner = nullptr;
        std::array<char, kNameCapacity> name{};
        uint8_t nameLength = 0;
        bool cancelled = false;
        std::function<void()> fn;

        std::string_view Name() const { return {name.data(), nameLength}; }
    };
    static bool Later(const Entry& a, const Entry& b);
    static bool Matches(const Entry& e, const Component* owner, std::string_view name);

    std::vector<Entry> heap_;
    std::vector<Entry> batch_;
    uint64_t nextSeq_ = 0;
};

}  // namespace fw
