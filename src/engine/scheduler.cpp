// Delayed calls wait in a binary heap of keys ordered by due time, then by scheduling order;
// the calls themselves sit in reusable slots.
#include "engine/scheduler.h"

#include <algorithm>
#include <cstring>

namespace fw {

Scheduler::Scheduler(size_t capacity) {
    heap_.reserve(capacity);
    slots_.reserve(capacity);
    free_.reserve(capacity);
    batch_.reserve(capacity);
}

bool Scheduler::Later(const Key& a, const Key& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

bool Scheduler::Matches(const Entry& e, const Component* owner, std::string_view name) const {
    return e.owner == owner && e.Name() == name;
}

uint32_t Scheduler::NewSlot() {
    if (!free_.empty()) {
        const uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    slots_.emplace_back();
    return static_cast<uint32_t>(slots_.size() - 1);
}

void Scheduler::FreeSlot(uint32_t slot) {
    Entry& e = slots_[slot];
    e.fn = nullptr;  // lets go of what the call captured
    e.owner = nullptr;
    e.cancelled = false;
    free_.push_back(slot);
}

void Scheduler::Push(uint32_t slot) {
    const Entry& e = slots_[slot];
    heap_.push_back(Key{e.due, nextSeq_++, e.owner, slot});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Schedule(Component* owner, std::string_view name, double due, double rate,
                         std::function<void()> fn) {
    const uint32_t slot = NewSlot();
    Entry& e = slots_[slot];
    e.due = due;
    e.rate = rate;
    e.owner = owner;
    e.nameLength = static_cast<uint8_t>(std::min(name.size(), kNameCapacity));
    std::memcpy(e.name.data(), name.data(), e.nameLength);
    e.cancelled = false;
    e.fn = std::move(fn);
    Push(slot);
}

template <class Match>
void Scheduler::RemoveWaiting(Match match) {
    size_t w = 0;
    for (size_t r = 0; r < heap_.size(); ++r) {
        const Key k = heap_[r];
        if (match(k)) {
            FreeSlot(k.slot);
        } else {
            heap_[w++] = k;
        }
    }
    if (w == heap_.size()) return;
    heap_.resize(w);
    std::make_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Cancel(const Component* owner, std::string_view name) {
    RemoveWaiting(
        [&](const Key& k) { return k.owner == owner && Matches(slots_[k.slot], owner, name); });
    for (uint32_t slot : batch_) {
        if (Matches(slots_[slot], owner, name)) slots_[slot].cancelled = true;
    }
}

void Scheduler::CancelAll(const Component* owner) {
    RemoveWaiting([&](const Key& k) { return k.owner == owner; });
    for (uint32_t slot : batch_) {
        if (slots_[slot].owner == owner) slots_[slot].cancelled = true;
    }
}

bool Scheduler::IsScheduled(const Component* owner, std::string_view name) const {
    for (const Key& k : heap_) {
        if (k.owner == owner && Matches(slots_[k.slot], owner, name)) return true;
    }
    for (uint32_t slot : batch_) {
        const Entry& e = slots_[slot];
        if (!e.cancelled && e.rate >= 0 && Matches(e, owner, name)) return true;
    }
    return false;
}

void Scheduler::RunDue(double now) {
    // Take everything due first, so calls scheduled while running wait for a later frame.
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        batch_.push_back(heap_.back().slot);
        heap_.pop_back();
    }
    for (size_t i = 0; i < batch_.size(); ++i) {
        const uint32_t slot = batch_[i];
        if (slots_[slot].cancelled) continue;
        if (slots_[slot].rate >= 0) {
            // The repeating call goes back in a copy before it runs, so a CancelInvoke from
            // inside the call removes it.
            const uint32_t next = NewSlot();  // may move the slots: index them afresh below
            const Entry& current = slots_[slot];
            Entry& e = slots_[next];
            e.due = current.due + std::max(current.rate, 1e-6);
            e.rate = current.rate;
            e.owner = current.owner;
            e.name = current.name;
            e.nameLength = current.nameLength;
            e.cancelled = false;
            e.fn = current.fn;
            Push(next);
        }
        // Run from a local: the call may schedule more and so move the slots.
        Entry& e = slots_[slot];
        e.cancelled = true;
        std::function<void()> fn = std::move(e.fn);
        fn();
    }
    for (uint32_t slot : batch_) FreeSlot(slot);
    batch_.clear();
}

void Scheduler::Clear() {
    for (const Key& k : heap_) FreeSlot(k.slot);
    heap_.clear();
    for (uint32_t slot : batch_) slots_[slot].cancelled = true;
}

}  // namespace fw
