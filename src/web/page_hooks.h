// Read-only views of the running game for the page's tests and for makers at the console:
// where named objects are on screen, saved values, frame counts. Only engine-level facts, so
// the front end still knows no game class.
#pragma once

#include <string>
#include <string_view>

namespace fw {
class Runtime;
}

namespace fw::web {

// Owned by the front end for as long as it runs; the page calls the hooks with the handle it
// is given as Module.fwHooks (0 when there is none).
class PageHooks {
public:
    explicit PageHooks(Runtime& runtime);
    ~PageHooks();
    PageHooks(const PageHooks&) = delete;
    PageHooks& operator=(const PageHooks&) = delete;

    // Each returned text is valid until the next call.
    const std::string& Rects(std::string_view name);
    const std::string& Color(std::string_view name);
    double Pref(std::string_view key) const;
    void Save();

private:
    Runtime& runtime_;
    std::string reply_;
};

}  // namespace fw::web
