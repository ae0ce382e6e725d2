// Input state one-frame flags and touches, and the scripted input format.
#include "engine/input.h"

#include <ostream>

#include <gtest/gtest.h>

#include "engine/input_script.h"

namespace fw {
namespace {

// Drives InputState by hand and through parsed scripts, and checks what a frame reads before
// EndFrame closes it. PointerFlags gathers the three pointer answers into one value, so that a
// test can compare a whole frame at once. In the script tests Parse turns text into events stamped
// with a frame, and Apply feeds the events that are due into an InputState. A table of malformed
// lines pins the exact error messages.
struct PointerFlags {
    bool down, held, up;
    bool operator==(const PointerFlags&) const = default;
};
PointerFlags Flags(const InputState& in) {
    return {in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp()};
}

TEST(InputStateTest, PointerFlagsLastOneFrameAndHeldSpansThePress) {
    InputState in;
    in.PointerDown({10, 20});
    EXPECT_EQ(Flags(in), (PointerFlags{true, true, false}));
    EXPECT_EQ(in.mousePosition(), glm::vec2(10, 20));
    in.EndFrame();
    EXPECT_EQ(Flags(in), (PointerFlags{false, true, false}));
    in.PointerMove({30, 40});
    in.PointerUp({35, 45});
    // Held drops as soon as PointerUp is called, while the up flag stays set until EndFrame.
    EXPECT_EQ(Flags(in), (PointerFlags{false, false, true}));
    EXPECT_EQ(in.mousePosition(), glm::vec2(35, 45));
    in.EndFrame();
    EXPECT_EQ(Flags(in), (PointerFlags{false, false, false}));

    // A click inside one frame shows both edges in that frame.
    in.PointerDown({1, 1});
    in.PointerUp({1, 1});
    // Held is already false here, so a reader that looks at held alone would miss such a quick
    // click.
    EXPECT_EQ(Flags(in), (PointerFlags{true, false, true}));
}

TEST(InputStateTest, KeysCountOncePerFrameAndClearAtEndOfFrame) {
    InputState in;
    // The repeats outnumber the key slots. If each one took a slot, the list would be full and 'b'
    // would be lost.
    for (int k = 0; k < InputState::kMaxKeys + 4; ++k) in.PressKey('a');
    in.PressKey('b');
    EXPECT_TRUE(in.GetKeyDown('a'));
    EXPECT_TRUE(in.GetKeyDown('b'));
    EXPECT_FALSE(in.GetKeyDown('c'));
    in.EndFrame();
    EXPECT_FALSE(in.GetKeyDown('a'));
}

TEST(InputStateTest, TouchesEndAfterTheirLastFrameAndOthersTurnStationary) {
    InputState in;
    in.SetTouch(0, TouchPhase::Began, {100, 100});
    in.SetTouch(1, TouchPhase::Began, {500, 500});
    in.EndFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // A touch that gets no new event stays in the list; EndFrame only turns its phase to
    // Stationary.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    in.SetTouch(0, TouchPhase::Moved, {130, 90});
    in.SetTouch(1, TouchPhase::Ended, {500, 500});
    // The delta is measured from the touch's previous position: 130 - 100 = 30 and 90 - 100 = -10.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(30, -10));
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
    in.EndFrame();
    // The ended touch could still be read during its last frame; EndFrame is what removes it.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(0));

    // Two touches more than the limit: the surplus is dropped, and a count of zero empties the
    // list.
    Touch many[InputState::kMaxTouches + 2];
    for (int i = 0; i < InputState::kMaxTouches + 2; ++i) many[i].fingerId = i;
    in.SetTouches(many, InputState::kMaxTouches + 2);
    EXPECT_EQ(in.touchCount(), InputState::kMaxTouches);
    in.SetTouches(many, 0);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputScriptTest, FeedsEachFrameItsEventsInOrder) {
    InputScript script;
    std::string error;
    // A comment may fill a line or follow a command, and a key may be given as a character, a name
    // or a number. The eight command lines give eight events.
    ASSERT_TRUE(InputScript::Parse(R"(# a tap, a drag and keys
12 down 540 960
14 move 600 900   # drag
15 up 600 900
20 key a
20 key Space
3 key 27
30 touch 0 began 100 200
31 touch 0 moved 110 190
)",
                                   script, error))
        << error;
    ASSERT_EQ(script.events().size(), 8u);
    EXPECT_EQ(script.events().front().frame, 3);  // lines may come in any frame order
    EXPECT_EQ(script.lastFrame(), 31);

    InputState in;
    struct Seen {
        long long frame;
        PointerFlags flags;
        glm::vec2 position;
    };
    std::vector<Seen> pointer;
    std::vector<std::pair<long long, int>> keys;
    // The order inside the loop matters: Apply must come before the reads, and EndFrame after
    // them, since it clears the one-frame flags.
    for (long long frame = 0; frame <= 31; ++frame) {
        script.Apply(frame, in);
        if (in.GetMouseButtonDown() || in.GetMouseButtonUp() || in.GetMouseButton()) {
            pointer.push_back({frame, Flags(in), in.mousePosition()});
        }
        // The int{} wrappers give the list a single element type; a mix of char and int would not
        // compile here.
        for (int key : {int{'a'}, int{' '}, 27}) {
            if (in.GetKeyDown(key)) keys.emplace_back(frame, key);
        }
        // The touch began at (100, 200) in frame 30, so the move to (110, 190) gives a delta of
        // (10, -10).
        if (frame == 31) {
            ASSERT_EQ(in.touchCount(), 1);
            EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
            EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(10, -10));
        }
        in.EndFrame();
    }
    EXPECT_TRUE(script.finished());
    // Frames 12 to 15 are seen. Frame 13 has no event of its own but is recorded because the
    // button is still held.
    ASSERT_EQ(pointer.size(), 4u);
    EXPECT_EQ(pointer[0].frame, 12);
    EXPECT_EQ(pointer[0].flags, (PointerFlags{true, true, false}));
    EXPECT_EQ(pointer[2].frame, 14);
    EXPECT_EQ(pointer[2].position, glm::vec2(600, 900));
    EXPECT_EQ(pointer[3].frame, 15);
    EXPECT_EQ(pointer[3].flags, (PointerFlags{false, false, true}));
    EXPECT_EQ(keys, (std::vector<std::pair<long long, int>>{{3, 27}, {20, 'a'}, {20, ' '}}));
}

TEST(InputScriptTest, SkippedFramesFeedTheirEventsLate) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("2 down 1 1\n3 up 5 5\n9 key x\n", script, error));
    InputState in;
    // Apply(5) feeds every event up to frame 5, so the press of frame 2 and the release of frame 3
    // arrive together. The last position wins, and the key of frame 9 stays pending.
    script.Apply(5, in);
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_EQ(in.mousePosition(), glm::vec2(5, 5));
    EXPECT_FALSE(script.finished());
    script.Apply(9, in);
    EXPECT_TRUE(in.GetKeyDown('x'));
    EXPECT_TRUE(script.finished());
}

struct BadScript {
    const char* text;
    const char* error;
};
// GoogleTest finds this by argument lookup and prints the script text for a failing case instead
// of the struct's raw bytes.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.text;
}

class InputScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrorTest, NamesTheLineAndTheFault) {
    InputScript script;
    std::string error;
    // A good parse first leaves one event in the script, so the last check shows that a failed
    // parse empties it.
    ASSERT_TRUE(InputScript::Parse("1 down 1 1", script, error));
    EXPECT_FALSE(InputScript::Parse(GetParam().text, script, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(script.events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrorTest,
    ::testing::Values(
        BadScript{"x down 1 2", "line 1: frame number expected, got 'x'"},
        BadScript{"-3 up 1 2", "line 1: frame number expected, got '-3'"},
        BadScript{"1.5 up 1 2", "line 1: frame number expected, got '1.5'"},
        BadScript{"# header\n\n4 down 1 2\n7", "line 4: command expected after the frame number"},
        BadScript{"1 jump 1 2", "line 1: unknown command 'jump' (down, move, up, key, touch)"},
        BadScript{"1 down 5", "line 1: 'down' takes 2 argument(s): x y"},
        BadScript{"1 move 5 6 7", "line 1: 'move' takes 2 argument(s): x y"},
        BadScript{"1 up a 2", "line 1: position expected, got 'a 2'"},
        BadScript{"1 key", "line 1: 'key' takes 1 argument(s): key"},
        BadScript{"1 key shift", "line 1: unknown key 'shift'"},
        BadScript{"1 touch 0 began 1", "line 1: 'touch' takes 4 argument(s): finger phase x y"},
        BadScript{"1 touch -1 began 1 2", "line 1: finger id expected, got '-1'"},
        BadScript{"1 touch 0 wiggle 1 2",
                  "line 1: unknown touch phase 'wiggle' (began, moved, "
                  "stationary, ended, canceled)"}));

TEST(InputScriptTest, LoadReportsAMissingFile) {
    InputScript script;
    std::string error;
    // The message starts with the path and ends with the system's reason in brackets.
    EXPECT_FALSE(InputScript::Load("/nonexistent/input.txt", script, error));
    EXPECT_EQ(
        error,
        "/nonexistent/input.txt: the input script cannot be opened (No such file or directory)");
}

}  // namespace
}  // namespace fw
