// Delayed calls live in a binary heap ordered by due time, then by scheduling order.
#include "engine/scheduler.h"

#include <algorithm>
#include <cstring>

namespace fw {

Scheduler::Scheduler(size_t capacity) {
    heap_.reserve(capacity);
    batch_.reserve(capacity);
}

bool Scheduler::Later(const Entry& a, const Entry& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

bool Scheduler::Matches(const Entry& e, const Component* owner, std::string_view name) {
    return e.owner == owner && e.Name() == name;
}

void Scheduler::Schedule(Component* owner, std::string_view name, double due, double rate,
                         std::function<void()> fn) {
    Entry e;
    e.due = due;
    e.rate = rate;
    e.seq = nextSeq_++;
    e.owner = owner;
    e.nameLength = static_cast<uint8_t>(std::min(name.size(), kNameCapacity));
    std::memcpy(e.name.data(), name.data(), e.nameLength);
    e.fn = std::move(fn);
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Cancel(const Component* owner, std::string_view name) {
    auto it = std::remove_if(heap_.begin(), heap_.end(),
                             [&](const Entry& e) { return Matches(e, owner, name); });
    if (it != heap_.end()) {
        heap_.erase(it, heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), Later);
    }
    for (Entry& e : batch_) {
        if (Matches(e, owner, name)) e.cancelled = true;
    }
}

void Scheduler::CancelAll(const Component* owner) {
    auto it = std::remove_if(heap_.begin(), heap_.end(),
                             [&](const Entry& e) { return e.owner == owner; });
    if (it != heap_.end()) {
        heap_.erase(it, heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), Later);
    }
    for (Entry& e : batch_) {
        if (e.owner == owner) e.cancelled = true;
    }
}

bool Scheduler::IsScheduled(const Component* owner, std::string_view name) const {
    for (const Entry& e : heap_) {
        if (Matches(e, owner, name)) return true;
    }
    for (const Entry& e : batch_) {
        if (!e.cancelled && e.rate >= 0 && Matches(e, owner, name)) return true;
    }
    return false;
}

void Scheduler::RunDue(double now) {
    // Take everything due first, so calls scheduled while running wait for a later frame.
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        batch_.push_back(std::move(heap_.back()));
        heap_.pop_back();
    }
    for (size_t i = 0; i < batch_.size(); ++i) {
        if (batch_[i].cancelled) continue;
        if (batch_[i].rate >= 0) {
            // Copy the callable: the repeating entry goes back into the heap before it runs, so a
            // CancelInvoke from inside the call removes it.
            Entry next;
            next.due = batch_[i].due + std::max(batch_[i].rate, 1e-6);
            next.rate = batch_[i].rate;
            next.seq = nextSeq_++;
            next.owner = batch_[i].owner;
            next.name = batch_[i].name;
            next.nameLength = batch_[i].nameLength;
            next.fn = batch_[i].fn;
            heap_.push_back(std::move(next));
            std::push_heap(heap_.begin(), heap_.end(), Later);
            batch_[i].cancelled = true;  // the copy in the heap is the live one now
            batch_[i].fn();
        } else {
            batch_[i].cancelled = true;
            batch_[i].fn();
        }
    }
    batch_.clear();
}

void Scheduler::Clear() {
    heap_.clear();
    for (Entry& e : batch_) e.cancelled = true;
}

}  // namespace fw
