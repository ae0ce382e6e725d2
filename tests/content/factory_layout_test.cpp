// Factory layouts: the shipped files load, and a broken file is refused with the file, the
// field and the reason, whatever part of it is wrong.
#include "content/factory_layout.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fw::content {
namespace {

using Json = nlohmann::json;

// A small, consistent factory: the driving line with every station kind, and a hidden second
// line with just a placing station.
const char* kGood = R"({
  "buildIndex": 1, "sceneIdx": 0, "totalProductCount": 3,
  "machineColors": {"place": "#3d7bfd", "fill": "#16b3a6", "cap": "#ff8a3d",
                    "close": "#8c5cf2", "value": "#f2c230", "final": "#6b7280"},
  "lines": [
    {"lineIdx": 0, "name": "Water", "position": [0, 0, 0], "lineLen": 13,
     "lanePrice": {"start": 100, "step": 50}, "speedPrice": {"start": 100, "step": 50},
     "product": {
       "slots": 6,
       "carrier": {"size": [0.9, 0.05, 0.4], "color": "#ffffff"},
       "box": {"size": [0.9, 0.4, 0.4], "color": "#c49a6c"},
       "parts": [
         {"name": "glass", "role": "body", "mesh": "cylinder", "size": [0.1, 0.3, 0.1], "color": "#9fd8ff99"},
         {"name": "water", "role": "fill", "mesh": "cylinder", "size": [0.09, 0.28, 0.09], "colors": ["#cccccc", "#2f8fff"]},
         {"name": "cap", "role": "piece", "mesh": "cylinder", "size": [0.07, 0.05, 0.07], "color": "#ffffff"},
         {"name": "funnel", "role": "piece", "mesh": "cylinder", "size": [0.1, 0.07, 0.1], "color": "#ff9f1c"}
       ],
       "defaultPiece": "funnel"},
     "stations": [
       {"name": "Bottler", "kind": "place", "z": -1.7, "value": 1, "unlockPrice": 15,
        "speedPrice": {"start": 30, "step": 25}, "subPrice": {"start": 20, "step": 15}},
       {"name": "Filler", "kind": "fill", "z": -3.4, "value": 2, "unlockPrice": 60,
        "speedPrice": {"start": 80, "step": 60}, "subPrice": {"start": 50, "step": 35},
        "fill": {"target": "water", "color": 1, "amount": 1.0}},
       {"name": "Lift", "kind": "close", "z": -5.1, "value": 3, "unlockPrice": 200,
        "speedPrice": {"start": 250, "step": 180}, "subPrice": {"start": 150, "step": 100},
        "close": ["funnel"]},
       {"name": "Capper", "kind": "cap", "z": -6.8, "value": 6, "unlockPrice": 600,
        "speedPrice": {"start": 700, "step": 500}, "subPrice": {"start": 400, "step": 300},
        "piece": "cap"},
       {"name": "Inspector", "kind": "value", "z": -8.5, "value": 10, "unlockPrice": 1800,
        "speedPrice": {"start": 2000, "step": 1500}, "subPrice": {"start": 1200, "step": 900}},
       {"name": "Packer", "kind": "final", "z": -11.2, "level": 3}
     ],
     "smasherZ": -10.0, "boxerZ": -11.2,
     "shipping": {"offset": [1.0, 0, -14.4], "boxes": 5}},
    {"lineIdx": 1, "name": "Jam", "position": [9, 0, 0], "hidden": true, "lineLen": 13,
     "lanePrice": {"start": 100, "step": 50}, "speedPrice": {"start": 100, "step": 50},
     "product": {
       "slots": 6,
       "carrier": {"size": [0.9, 0.05, 0.4], "color": "#ffffff"},
       "box": {"size": [0.9, 0.4, 0.4], "color": "#c49a6c"},
       "parts": [{"name": "jar", "role": "body", "mesh": "cylinder", "size": [0.1, 0.2, 0.1], "color": "#ffffff"}]},
     "stations": [
       {"name": "Placer", "kind": "place", "z": -1.7, "value": 1, "unlockPrice": 15,
        "speedPrice": {"start": 30, "step": 25}, "subPrice": {"start": 20, "step": 15}}
     ],
     "smasherZ": -10.0, "boxerZ": -11.2,
     "shipping": {"offset": [1.0, 0, -14.4], "boxes": 5}}
  ],
  "fields": [{"lineIdx": 1, "price": 5000, "position": [7, 0, -6]}],
  "office": {"position": [6, 13, -4], "departments": [
    {"name": "Marketing", "type": 1, "price": 2500, "position": [1, 0, 6]}]},
  "upgrades": [
    {"type": 0, "title": "Factory", "color": "#ff9f1c", "upgrades": [
      {"text": "Prices", "text2": "+10%", "affects": "income", "operation": "add", "step": 0.1,
       "maxLevel": 10, "price": {"start": 400, "step": 300}}]},
    {"type": 1, "title": "Marketing", "color": "#3d7bfd", "upgrades": [
      {"text": "Ads", "text2": "+5% speed", "affects": "speed", "operation": "multiply",
       "step": 0.05, "maxLevel": 5, "price": {"start": 3000, "step": 2000}}]}
  ],
  "nextFactory": {"price": 90000, "position": [-4, 0, 4]}
})";

// Parses the text afresh on each call, so a test may edit the result freely without changing what
// the next test starts from.
Json Good() {
    return Json::parse(kGood);
}

// Goes back through text so that tests editing a Json value still take the loader's real entry
// point. The name "test.json" and the build index 1 are what the broken cases below expect: the
// error must carry that file name, and a layout with buildIndex 2 must be refused as not being for
// scene 1.
FactoryLayout Parse(const Json& j) {
    return ParseFactoryLayout(j.dump(), "test.json", 1);
}

TEST(FactoryLayoutTest, SmallFactoryReadsIntoTheModel) {
    const FactoryLayout f = Parse(Good());
    ASSERT_EQ(f.lines.size(), 2u);
    const LineLayout& water = f.lines[0];
    EXPECT_FALSE(water.hidden);
    EXPECT_TRUE(f.lines[1].hidden);
    EXPECT_EQ(water.lanePrice.start, 100);
    // Asserted rather than expected, because the checks below index stations up to 5.
    ASSERT_EQ(water.stations.size(), 6u);
    using K = StationLayout::Kind;
    EXPECT_EQ(water.stations[1].kind, K::Fill);
    EXPECT_EQ(water.stations[5].kind, K::Final);
    // Parts become the slot's children in order; names resolve to the item's index lists.
    const ProductLayout& p = water.product;
    // Indices count the parts in file order: glass 0, water 1, cap 2, funnel 3. The two parts with
    // the role "piece" therefore give {2, 3}, and the one with the role "fill" gives {1}.
    EXPECT_EQ(p.PieceIndices(), (std::vector<int>{2, 3}));
    EXPECT_EQ(p.FillIndices(), (std::vector<int>{1}));
    // A part index, not a position among the pieces: the funnel is part 3 but only the second
    // piece.
    EXPECT_EQ(p.defaultPiece, 3);
    // Turns a part index into a position in PieceIndices(). The Capper's piece "cap" is part 2,
    // the first entry of {2, 3}, hence 0.
    EXPECT_EQ(p.PiecePosition(water.stations[3].capPart), 0);
    // closeParts holds part indices like defaultPiece, so the funnel is 3 here and not its piece
    // position 1.
    EXPECT_EQ(water.stations[2].closeParts, (std::vector<int>{3}));
    // The colour "#9fd8ff99" has eight digits, and the last two are the alpha: 0x99 is 153, and
    // 153 / 255 is 0.6.
    EXPECT_FLOAT_EQ(p.parts[0].color.a, 0x99 / 255.0f);
    EXPECT_EQ(water.stations[5].finalLevel, 3);
    ASSERT_EQ(f.fields.size(), 1u);
    EXPECT_EQ(f.fields[0].lineIdx, 1);
    ASSERT_EQ(f.office.departments.size(), 1u);
    EXPECT_EQ(f.office.departments[0].type, 1);
    ASSERT_EQ(f.upgrades.size(), 2u);
    // The second category's upgrade says "affects": "speed" and "operation": "multiply"; the
    // loader turns these words into two flags. The first category's upgrade uses the other pair,
    // "income" and "add".
    EXPECT_TRUE(f.upgrades[1].upgrades[0].gameSpeed);
    EXPECT_TRUE(f.upgrades[1].upgrades[0].multiply);
    EXPECT_EQ(f.nextFactory.price, 90000);
}

TEST(FactoryLayoutTest, ShippedFactoriesLoad) {
    for (int buildIndex = 1; buildIndex <= 4; ++buildIndex) {
        SCOPED_TRACE(buildIndex);
        FactoryLayout f;
        // The layout is declared outside the macro so that it can still be read after the load. A
        // throw ends the test here, and the trace above tells which factory it was.
        ASSERT_NO_THROW(f = LoadFactoryLayout(FactoryLayoutPath(buildIndex), buildIndex));
        // Build indices of factories run from 1 to 4, while sceneIdx counts from 0.
        EXPECT_EQ(f.sceneIdx, buildIndex - 1);
    }
    const FactoryLayout first = LoadFactoryLayout(FactoryLayoutPath(1), 1);
    ASSERT_EQ(first.lines.size(), 3u);
    for (const LineLayout& l : first.lines) {
        // Four to six stations that can be bought, and the final one.
        const auto bought = std::count_if(l.stations.begin(), l.stations.end(), [](auto& s) {
            return s.kind != StationLayout::Kind::Final;
        });
        EXPECT_GE(bought, 4);
        EXPECT_LE(bought, 6);
        EXPECT_EQ(l.product.slots, 6);
        EXPECT_EQ(l.hidden, l.lineIdx != 0);
    }
}

// Each factory makes its own product on its own floor: no two share a floor colour, a driving
// line's container shape or its machines' look.
std::string Text(glm::vec4 v) {
    // glm vectors have no ordering that std::set could use, so they are compared as text. fmt
    // writes a float with the shortest digits that read back to the same value, so two different
    // numbers never give the same text.
    return fmt::format("{} {} {} {}", v.x, v.y, v.z, v.w);
}

// Collects one text per factory in each set. A set drops duplicates, so a size of 4 after four
// factories means that no two gave the same text; a size of 3 would mean that one pair matches.
TEST(FactoryLayoutTest, ShippedFactoriesLookApart) {
    std::set<std::string> floors, containers, machines;
    for (int buildIndex = 1; buildIndex <= 4; ++buildIndex) {
        const FactoryLayout f = LoadFactoryLayout(FactoryLayoutPath(buildIndex), buildIndex);
        // Takes the first line as the driving one and its first part as the container, so the
        // shipped files have to list them in that order for this comparison to mean what it says.
        const LineLayout& driving = f.lines.front();
        const PartLayout& body = driving.product.parts.front();
        floors.insert(Text(f.floorColor));
        containers.insert(
            fmt::format("{} {}", static_cast<int>(body.mesh), Text(glm::vec4(body.size, 0))));
        std::string look;
        // The look is one string: the station colours in order, then the housing sizes by kind. A
        // change in either is enough to set two factories apart.
        for (const StationLayout& s : driving.stations) look += Text(s.color);
        // The "-" keeps the place of a kind without its own shape. Without it, the same housing
        // given to two different kinds could produce the same string.
        for (const auto& h : f.housings) look += h ? Text(glm::vec4(h->size, 0)) : "-";
        machines.insert(look);
    }
    EXPECT_EQ(floors.size(), 4u);
    EXPECT_EQ(containers.size(), 4u);
    EXPECT_EQ(machines.size(), 4u);
}

// Station identifiers are made from world positions, so these spots are what players' saves of
// the first factory hold: a restyle of its products must leave them where they are.
TEST(FactoryLayoutTest, FactoryOneKeepsItsStationSpots) {
    const FactoryLayout f = LoadFactoryLayout(FactoryLayoutPath(1), 1);
    const std::vector<std::vector<float>> spots{{-1.7f, -3.4f, -5.1f, -6.8f, -8.5f, -11.2f},
                                                {-1.7f, -3.4f, -5.1f, -6.8f, -8.5f, -10.2f, -12.2f},
                                                {-1.7f, -3.4f, -5.1f, -6.8f, -8.5f, -11.2f}};
    // The loop below indexes the lines by the size of the expected list, so a missing line has to
    // stop the test first.
    ASSERT_EQ(f.lines.size(), spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        const LineLayout& l = f.lines[i];
        // Lines stand 9 units apart along x: 0, 9 and 18. The line's position is checked along
        // with the stations' z because both go into a station's world position.
        EXPECT_EQ(l.position, glm::vec3(9.0f * static_cast<float>(i), 0, 0)) << i;
        std::vector<float> z;
        for (const StationLayout& s : l.stations) z.push_back(s.z);
        // Compares the whole list exactly, with no tolerance: a small shift, a changed order, or
        // an added or removed station fails. The middle line has seven stations, the outer ones
        // six.
        EXPECT_EQ(z, spots[i]) << i;
    }
}

TEST(FactoryLayoutTest, MachineShapesGoToTheirKind) {
    Json j = Good();
    // The JSON library reads a braced list as an object when each of its elements is a pair
    // starting with a string, and as an array otherwise. So "fill" and "close" become objects,
    // while {0.8, 1.5, 0.8} becomes a list of three numbers.
    j["machineShapes"] = {
        {"fill", {{"mesh", "cylinder"}, {"size", {0.8, 1.5, 0.8}}}},
        {"close",
         {{"mesh", "cube"}, {"size", {5, 0.5, 1}}, {"offset", {0, 1.6, 0}}, {"color", "#d64a2b"}}}};
    const FactoryLayout f = Parse(j);
    using K = StationLayout::Kind;
    // The housings are indexed by the numeric value of the station kind, and an entry is empty
    // when the file gives no shape for that kind.
    const auto& fill = f.housings[static_cast<size_t>(K::Fill)];
    const auto& close = f.housings[static_cast<size_t>(K::Close)];
    // Both entries are dereferenced below, so an empty one must end the test here.
    ASSERT_TRUE(fill && close);
    EXPECT_EQ(fill->mesh, PrimitiveMesh::Cylinder);
    EXPECT_FALSE(fill->color);  // takes the station's colour
    EXPECT_EQ(close->offset, glm::vec3(0, 1.6f, 0));
    ASSERT_TRUE(close->color);
    // A kind that machineShapes leaves out keeps an empty entry; the shapes given for other kinds
    // do not spill over to it.
    EXPECT_FALSE(f.housings[static_cast<size_t>(K::Place)]);
}

// Department purchases and upgrade levels are saved by type and category alone, so a type used
// by two factories would make one purchase count in both. Factory 1 keeps 1 to 3: saves on
// players' devices hold those keys.
TEST(FactoryLayoutTest, ShippedFactoriesKeepTheirDepartmentTypesApart) {
    // Lives across the factories and so catches a type used twice anywhere, while the set inside
    // the loop holds one factory's types only.
    std::set<int> seen;
    for (int buildIndex = 1; buildIndex <= 4; ++buildIndex) {
        SCOPED_TRACE(buildIndex);
        const FactoryLayout f = LoadFactoryLayout(FactoryLayoutPath(buildIndex), buildIndex);
        std::set<int> types;
        for (const DepartmentLayout& d : f.office.departments) {
            EXPECT_TRUE(seen.insert(d.type).second) << "type " << d.type << " is used twice";
            types.insert(d.type);
            // Each department needs an upgrade category of the same type, and the next line reads
            // its title, which has to equal the department's name.
            ASSERT_NE(f.Category(d.type), nullptr);
            EXPECT_EQ(f.Category(d.type)->title, d.name);
        }
        // Each factory owns a block of three types: factory 1 has 1 to 3, factory 2 has 4 to 6,
        // and factory 4 has 3 * 3 + 1 = 10 to 12. A fifth factory following the pattern would
        // start at 13.
        const int first = 3 * (buildIndex - 1) + 1;
        EXPECT_EQ(types, (std::set<int>{first, first + 1, first + 2}));
        EXPECT_NE(f.Category(0), nullptr);
        // One category per department plus the factory's own, type 0. Together with the checks
        // above, this leaves no room for a category that belongs to nobody.
        EXPECT_EQ(f.upgrades.size(), f.office.departments.size() + 1);
    }
}

// Builds departments of types 6 and 4, in that order, and checks that lookups go by type and not
// by position in the file.
TEST(FactoryLayoutTest, DepartmentsAndCategoriesMayUseAnyTypesInAnyOrder) {
    Json j = Good();
    Json& deps = j["office"]["departments"];
    deps[0]["type"] = 6;
    // Copied after the type was changed, so the new entry also starts as 6 until the next line
    // makes it 4. Two departments of one type would be refused.
    deps.push_back(deps[0]);
    deps[1]["type"] = 4;
    deps[1]["name"] = "Lab";
    // The categories have to follow the departments' new types, since the loader refuses a
    // department without a category and a category without a department.
    j["upgrades"][1]["type"] = 6;
    j["upgrades"].push_back(j["upgrades"][1]);
    j["upgrades"][2]["type"] = 4;
    j["upgrades"][2]["title"] = "Lab";
    // The factory's own category need not come first either.
    std::swap(j["upgrades"][0], j["upgrades"][2]);
    const FactoryLayout f = Parse(j);
    // The top type is 6, though it is listed first, and the first department is "Lab" of type 4,
    // though it is listed second: both follow the type numbers.
    EXPECT_EQ(f.TopDepartmentType(), 6);
    ASSERT_NE(f.FirstDepartment(), nullptr);
    EXPECT_EQ(f.FirstDepartment()->name, "Lab");
    ASSERT_NE(f.Category(4), nullptr);
    EXPECT_EQ(f.Category(4)->title, "Lab");
    ASSERT_NE(f.Category(0), nullptr);
    EXPECT_EQ(f.Category(0)->title, "Factory");
    // Type 5 lies between two types in use; a lookup for it must give null and not a neighbour.
    EXPECT_EQ(f.Category(5), nullptr);
}

// One way to spoil the good factory. The text in "what" completes the sentence "accepted a layout
// where ...", breakIt edits a fresh copy, and field must match the reported path exactly, while
// reason needs only to occur in the message.
struct BrokenCase {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* field;
    const char* reason;  // a fragment of the reason
};

// Returns a reference, as the two helpers below do, so that a case's edit lands in the caller's
// layout and not in a copy.
Json& Line0(Json& j) {
    return j["lines"][0];
}
Json& Station(Json& j, int s) {
    return j["lines"][0]["stations"][s];
}
// The small factory has no camera, so this writes a complete one with a field of view of 55 and
// returns it for a case to add to. Each call replaces the whole block.
Json& Camera(Json& j) {
    j["camera"] = {{"position", {0, 19, -10}}, {"pitch", 75},        {"yaw", 45}, {"fov", 55},
                   {"p0", {-4, 19, -10}},      {"p1", {10, 19, -30}}};
    return j["camera"];
}

class BrokenLayoutTest : public ::testing::TestWithParam<BrokenCase> {};

// Only a LayoutError is caught, so a broken layout that raises another exception fails the test
// too. The last check makes sure that the field is also in what(), the text a person gets to read.
TEST_P(BrokenLayoutTest, NamesTheFileTheFieldAndTheReason) {
    const BrokenCase& c = GetParam();
    Json j = Good();
    c.breakIt(j);
    try {
        Parse(j);
        FAIL() << "accepted a layout where " << c.what;
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.file(), "test.json");
        EXPECT_EQ(e.field(), c.field);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos);
    }
}

// A case should leave the rest of the layout valid, so that the fault it plants is the one
// reported. The lanes run towards negative z, so "past" means smaller: a station at -10.5 is
// beyond the smasher at -10, and one at -2.2 is only 0.5 from its neighbour at -1.7. Water has two
// colours, but a fill may use only index 1, because the message counts them from 1 to 1. A driving
// line is one whose lineIdx is divisible by 3.
const BrokenCase kBroken[] = {
    {"a field is missing", [](Json& j) { Line0(j).erase("lineLen"); }, "lines[0].lineLen",
     "is missing"},
    {"a number is a text", [](Json& j) { Line0(j)["lineLen"] = "long"; }, "lines[0].lineLen",
     "must be a number"},
    {"a price is not whole", [](Json& j) { Station(j, 0)["unlockPrice"] = 15.5; },
     "lines[0].stations[0].unlockPrice", "whole number"},
    {"a field is misspelt", [](Json& j) { Line0(j)["lineLenght"] = 12; }, "lines[0].lineLenght",
     "not a known field"},
    {"a colour is malformed", [](Json& j) { Line0(j)["product"]["carrier"]["color"] = "#12"; },
     "lines[0].product.carrier.color", "must be a colour"},
    {"a fill colour does not exist", [](Json& j) { Station(j, 1)["fill"]["color"] = 2; },
     "lines[0].stations[1].fill.color", "colours 1 to 1"},
    {"a cap names no part", [](Json& j) { Station(j, 3)["piece"] = "lid"; },
     "lines[0].stations[3].piece", "names no part"},
    {"a cap names a fill body", [](Json& j) { Station(j, 3)["piece"] = "water"; },
     "lines[0].stations[3].piece", "is not a piece"},
    {"a close station closes nothing", [](Json& j) { Station(j, 2).erase("close"); },
     "lines[0].stations[2].close", "is missing"},
    {"the default piece is a body", [](Json& j) { Line0(j)["product"]["defaultPiece"] = "glass"; },
     "lines[0].product.defaultPiece", "is not a piece"},
    {"a station kind is unknown", [](Json& j) { Station(j, 4)["kind"] = "paint"; },
     "lines[0].stations[4].kind", "must be"},
    {"a station stands off the lanes", [](Json& j) { Station(j, 0)["z"] = 2.0; },
     "lines[0].stations[0].z", "must lie on the lanes"},
    {"a station stands past the smasher", [](Json& j) { Station(j, 4)["z"] = -10.5; },
     "lines[0].stations[4].z", "before the smasher"},
    {"two stations crowd each other", [](Json& j) { Station(j, 1)["z"] = -2.2; },
     "lines[0].stations[1].z", "closer than 1.25"},
    {"no station places anything", [](Json& j) { j["lines"][1]["stations"][0]["kind"] = "value"; },
     "lines[1].stations", "needs a placing station"},
    {"two lines share an index", [](Json& j) { j["lines"][1]["lineIdx"] = 0; }, "lines[1].lineIdx",
     "also the index"},
    {"a line is past the line array", [](Json& j) { j["lines"][1]["lineIdx"] = 3; },
     "lines[1].lineIdx", "below totalProductCount"},
    {"two lines would drive the clocks",
     [](Json& j) {
         // With the original count of 3, index 3 would be refused as not below totalProductCount.
         // Raising the count to 6 lets the check for a second driving line speak: 0 and 3 are both
         // divisible by 3.
         j["totalProductCount"] = 6;
         j["lines"][1]["lineIdx"] = 3;
     },
     "lines[1].lineIdx", "two driving lines"},
    {"the opening view lies outside the zoom",
     [](Json& j) {
         // The helper's field of view is 55, just outside this range. The error names the fov and
         // not the zoom.
         Camera(j)["zoom"] = {30, 50};
     },
     "camera.fov", "within the zoom range 30 to 50"},
    {"the zoom is one number", [](Json& j) { Camera(j)["zoom"] = {30}; }, "camera.zoom",
     "two numbers"},
    {"no line drives the clocks", [](Json& j) { Line0(j)["lineIdx"] = 2; }, "lines",
     "divisible by 3"},
    {"the driving line starts hidden", [](Json& j) { Line0(j)["hidden"] = true; },
     "lines[0].hidden", "driving line"},
    {"two lines overlap",
     [](Json& j) {
         // Brings the second line from x = 9 to x = 2, onto the lanes of the first, which stands
         // at the origin.
         j["lines"][1]["position"] = {2, 0, -3};
     },
     "lines[1].position", "lanes on those of lines[0]"},
    {"a price overflows at the top level",
     [](Json& j) { Line0(j)["lanePrice"]["step"] = 100000000; }, "lines[0].lanePrice",
     "grows past"},
    {"a slot count is out of range", [](Json& j) { Line0(j)["product"]["slots"] = 7; },
     "lines[0].product.slots", "between 1 and 6"},
    {"the file is for another scene", [](Json& j) { j["buildIndex"] = 2; }, "buildIndex",
     "for scene 1"},
    {"the top level is a list", [](Json& j) { j = Json::array(); }, "(top level)",
     "must be an object"},
    {"a field sells a line that is not there", [](Json& j) { j["fields"][0]["lineIdx"] = 2; },
     "fields[0].lineIdx", "names no line"},
    {"a field sells an open line", [](Json& j) { j["fields"][0]["lineIdx"] = 0; },
     "fields[0].lineIdx", "not hidden"},
    {"a line has two fields", [](Json& j) { j["fields"].push_back(j["fields"][0]); },
     "fields[1].lineIdx", "two fields"},
    {"a hidden line has no field", [](Json& j) { j["fields"] = Json::array(); }, "lines[1].hidden",
     "never opens"},
    {"two departments share a type",
     [](Json& j) { j["office"]["departments"].push_back(j["office"]["departments"][0]); },
     "office.departments[1].type", "also the type of departments[0]"},
    {"a department type is not positive",
     [](Json& j) { j["office"]["departments"][0]["type"] = 0; }, "office.departments[0].type",
     "between 1 and 100"},
    {"a department has no upgrade category", [](Json& j) { j["upgrades"].erase(1); },
     "office.departments[0].type", "no upgrade category"},
    {"a category names no department", [](Json& j) { j["upgrades"][1]["type"] = 4; },
     "upgrades[1].type", "names no department"},
    {"two categories share a type", [](Json& j) { j["upgrades"][1]["type"] = 0; },
     "upgrades[1].type", "also the type of upgrades[0]"},
    {"the factory's own category is missing",
     [](Json& j) {
         // A second department of type 2 is needed so that the factory's category, retyped to 2
         // below, still names a department. Departments and categories then pair up as 1 and 2,
         // and the absence of type 0 is the only thing left to report.
         j["office"]["departments"].push_back(j["office"]["departments"][0]);
         j["office"]["departments"][1]["type"] = 2;
         j["upgrades"][0]["type"] = 2;
     },
     "upgrades", "type 0"},
    {"a category does not say whose it is", [](Json& j) { j["upgrades"][0].erase("type"); },
     "upgrades[0].type", "is missing"},
    {"departments without upgrades", [](Json& j) { j.erase("upgrades"); }, "upgrades",
     "is missing"},
    {"an upgrade affects something unknown",
     [](Json& j) { j["upgrades"][0]["upgrades"][0]["affects"] = "luck"; },
     "upgrades[0].upgrades[0].affects", "\"income\" or \"speed\""},
    {"an upgrade price overflows at its top level",
     [](Json& j) { j["upgrades"][0]["upgrades"][0]["price"]["step"] = 100000000; },
     "upgrades[0].upgrades[0].price", "grows past"},
    {"a category sells nothing", [](Json& j) { j["upgrades"][1]["upgrades"] = Json::array(); },
     "upgrades[1].upgrades", "at least one"},
    {"the boxer stands at the lane's end", [](Json& j) { Line0(j)["boxerZ"] = -12.7; },
     "lines[0].boxerZ", "to the lane's end"},
    {"the boxer crowds the smasher", [](Json& j) { Line0(j)["boxerZ"] = -10.2; }, "lines[0].boxerZ",
     "after the smasher"},
    {"a machine shape is for no kind",
     [](Json& j) {
         // The shape itself is well formed; only its key is wrong, as "oven" is not a station
         // kind.
         j["machineShapes"] = {{"oven", {{"mesh", "cube"}, {"size", {1, 1, 1}}}}};
     },
     "machineShapes.oven", "not a known field"},
    {"a machine shape is flat",
     [](Json& j) {
         j["machineShapes"] = {{"fill", {{"mesh", "cube"}, {"size", {1, 0, 1}}}}};
     },
     "machineShapes.fill.size", "must be positive"},
};

// Without a name generator, GoogleTest numbers the cases by their position in the array, so
// inserting one in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLayoutTest, ::testing::ValuesIn(kBroken));

// Whatever the JSON library refuses, the game hears a layout error with a position, never an
// escaping exception (a number beyond double range used to end the game).
TEST(FactoryLayoutTest, UnreadableJsonGivesLineAndColumn) {
    const struct {
        const char* text;
        const char* field;
        const char* reason;
    } cases[] = {
        {"{\n  \"buildIndex\": 1,\n  \"lines\": [ }\n", "line 3, column 14", "syntax error"},
        {"{\n  \"buildIndex\": 1e400\n}", "line 2, column 21", "number overflow"},
        {"[-1e999]", "line 1, column 7", "number overflow"},
        {"", "line 1, column 1", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Called directly because the Parse helper takes a Json value, which could not hold
            // these texts in the first place.
            ParseFactoryLayout(c.text, "test.json", 1);
            // Unlike FAIL, this does not leave the function, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.reason().find("not valid JSON"), std::string::npos) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(FactoryLayoutTest, MissingFileIsRefused) {
    try {
        LoadFactoryLayout("/nonexistent/factory1.json", 1);
        FAIL();
    } catch (const LayoutError& e) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check: the message must open with the path, followed directly by the
        // reason.
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/factory1.json: cannot be read", 0), 0u)
            << e.what();
    }
}

}  // namespace
}  // namespace fw::content
