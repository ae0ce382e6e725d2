// Reading and checking factory layouts. Every value is read through a Node that knows its JSON
// path, so each complaint names the exact field; unknown fields are refused so a misspelt key
// cannot silently fall back to a default.
#include "content/factory_layout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace fw::content {
namespace {

using Json = nlohmann::json;

// The highest level any repeatable purchase reaches: station level 3 + line speed level 5.
constexpr int64_t kTopLevel = 8;
// With the full six slots, the width check in ReadProduct leaves a spacing of at most about 0.19.
constexpr int kMaxSlots = 6;

// A cheap view of one JSON value together with its path and the file name, so any reader holding a
// Node can report an exact error. Get, Find and At hand out further Nodes with a longer path; the
// typed readers check the JSON type before they convert. Failure is reported by throwing
// LayoutError, so code after a read can rely on the value.
class Node {
public:
    // Only pointers to the value and the file name are kept, so the parsed document and the string
    // must outlive this Node and those derived from it. The path is owned, because it is built
    // afresh for each child.
    Node(const Json& value, std::string path, const std::string& file)
        : value_(&value), path_(std::move(path)), file_(&file) {}

    // Being noreturn lets readers such as ReadMesh end in Fail without a dummy return value. The
    // root has an empty path, which is shown as "(top level)".
    [[noreturn]] void Fail(std::string_view reason) const {
        throw LayoutError(*file_, path_.empty() ? "(top level)" : path_, std::string(reason));
    }
    const std::string& path() const { return path_; }

    // Answers false for a value that is not an object instead of failing, unlike Get and Find. A
    // key holding null counts as present.
    bool Has(std::string_view key) const {
        return value_->is_object() && value_->contains(std::string(key));
    }
    // Reads a required field. When it is absent, the error carries the path the field would have
    // had, for instance "lines[0].product is missing" rather than a complaint about the parent.
    Node Get(std::string_view key) const {
        RequireObject();
        auto it = value_->find(std::string(key));
        if (it == value_->end()) Child(key).Fail("is missing");
        return Node(*it, ChildPath(key), *file_);
    }
    // Only an absent key gives nullopt. An explicit null yields a Node, so it later fails the type
    // check instead of quietly taking the default.
    std::optional<Node> Find(std::string_view key) const {
        RequireObject();
        auto it = value_->find(std::string(key));
        if (it == value_->end()) return std::nullopt;
        return Node(*it, ChildPath(key), *file_);
    }
    // Refuses keys outside `known`, naming the first stranger.
    void Only(std::initializer_list<std::string_view> known) const {
        RequireObject();
        for (auto it = value_->begin(); it != value_->end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Child(it.key()).Fail("is not a known field");
        }
    }

    // Doubles as the check that the value is a list, which is why At calls it and ignores the
    // result.
    size_t Size() const {
        if (!value_->is_array()) Fail("must be a list");
        return value_->size();
    }
    // The caller must keep i below Size(); only the list type is checked here. The index goes into
    // the path, as in "stations[2]".
    Node At(size_t i) const {
        Size();
        return Node((*value_)[i], fmt::format("{}[{}]", path_, i), *file_);
    }

    // Accepts whole numbers as well as fractions. The finite check matters to Float, because NaN
    // would pass both of its comparisons.
    double Number() const {
        if (!value_->is_number()) Fail("must be a number");
        const double v = value_->get<double>();
        if (!std::isfinite(v)) Fail("must be a finite number");
        return v;
    }
    // Both bounds are inclusive and are compared in double, before the value is narrowed to float.
    float Float(double min, double max) const {
        const double v = Number();
        if (v < min || v > max) Fail(fmt::format("must be between {} and {}, not {}", min, max, v));
        return static_cast<float>(v);
    }
    // Refuses any number written as a fraction, even 3.0. Callers must pass bounds that fit in an
    // int, since the range check is what makes the final narrowing lossless.
    int Int(int64_t min, int64_t max) const {
        if (!value_->is_number_integer()) Fail("must be a whole number");
        // Unsigned values beyond the signed range are clamped first; a plain cast would turn
        // 18446744073709551615 into -1, which could slip past the upper bound. Clamped to
        // 9223372036854775807, it fails that bound as it should.
        const int64_t v = value_->is_number_unsigned()
                              ? static_cast<int64_t>(std::min<uint64_t>(
                                    value_->get<uint64_t>(), std::numeric_limits<int64_t>::max()))
                              : value_->get<int64_t>();
        if (v < min || v > max) Fail(fmt::format("must be between {} and {}, not {}", min, max, v));
        return static_cast<int>(v);
    }
    bool Bool() const {
        if (!value_->is_boolean()) Fail("must be true or false");
        return value_->get<bool>();
    }
    // Empty text is refused here, so names, titles and the key words read through this need no
    // check of their own.
    std::string String() const {
        if (!value_->is_string()) Fail("must be a text");
        std::string s = value_->get<std::string>();
        if (s.empty()) Fail("must not be empty");
        return s;
    }
    // Components are read through At, so a bad one is named by its index, as in "position[1]".
    glm::vec3 Vec3() const {
        if (!value_->is_array() || value_->size() != 3) Fail("must be a list of three numbers");
        glm::vec3 v;
        for (int i = 0; i < 3; ++i) v[i] = static_cast<float>(At(i).Number());
        return v;
    }
    // "#rrggbb" or "#rrggbbaa".
    Color Colour() const {
        const std::string s = String();
        const bool shapeOk =
            (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(c) != 0; });
        if (!shapeOk) Fail(fmt::format("must be a colour like \"#a0b0c0\", not \"{}\"", s));
        // Starts at opaque white, so the six-digit form keeps alpha at 1.
        Color c(1.0f);
        // Here i counts hex digits after the '#', two per channel. For "#80ff00" it takes 0, 2 and
        // 4, reading "80", "ff" and "00" into channels 0, 1 and 2 as 128/255, 1 and 0. A
        // nine-character text adds i = 6, which fills alpha.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            c[static_cast<int>(i / 2)] =
                static_cast<float>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)) / 255.0f;
        }
        return c;
    }

    // Optional fields with their defaults.
    float Float(std::string_view key, float fallback, double min, double max) const {
        // The range applies only to a value in the file; the fallback is returned unchecked, so
        // the default itself must be sensible.
        auto n = Find(key);
        return n ? n->Float(min, max) : fallback;
    }
    int Int(std::string_view key, int fallback, int64_t min, int64_t max) const {
        auto n = Find(key);
        return n ? n->Int(min, max) : fallback;
    }
    bool Bool(std::string_view key, bool fallback) const {
        auto n = Find(key);
        return n ? n->Bool() : fallback;
    }
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const {
        auto n = Find(key);
        return n ? n->Vec3() : fallback;
    }
    Color Colour(std::string_view key, Color fallback) const {
        auto n = Find(key);
        return n ? n->Colour() : fallback;
    }

private:
    // Fails on this Node's own path, since it is the parent that has the wrong type and not the
    // key being looked up.
    void RequireObject() const {
        if (!value_->is_object()) Fail("must be an object");
    }
    // Top-level fields get no leading dot: "camera" at the root, then "camera.fov" below it.
    std::string ChildPath(std::string_view key) const {
        return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    }
    // A stand-in for naming a field that is absent.
    Node Child(std::string_view key) const { return Node(Null(), ChildPath(key), *file_); }
    // A function-local static, so the pointer kept by the Node from Child stays valid for the rest
    // of the program.
    static const Json& Null() {
        static const Json null;
        return null;
    }

    const Json* value_;
    std::string path_;
    const std::string* file_;
};

// Reads a price that grows with the square of the level. With start 100 and step 10, level 8 costs
// 100 + 64 x 10 = 740. The sum is formed in 64 bits, since step alone may be as large as a 32-bit
// integer and the product would overflow before it could be compared.
PriceLayout ReadPrice(const Node& n) {
    n.Only({"start", "step"});
    PriceLayout p;
    p.start = n.Get("start").Int(0, std::numeric_limits<int32_t>::max());
    p.step = n.Get("step").Int(0, std::numeric_limits<int32_t>::max());
    // The bracket start + level^2 x step must stay a 32-bit integer up to the top level.
    if (static_cast<int64_t>(p.start) + kTopLevel * kTopLevel * p.step >
        std::numeric_limits<int32_t>::max())
        n.Fail("grows past the largest price at the top level");
    return p;
}

PrimitiveMesh ReadMesh(const Node& n) {
    const std::string s = n.String();
    if (s == "cube") return PrimitiveMesh::Cube;
    if (s == "cylinder") return PrimitiveMesh::Cylinder;
    if (s == "sphere") return PrimitiveMesh::Sphere;
    n.Fail(fmt::format("must be \"cube\", \"cylinder\" or \"sphere\", not \"{}\"", s));
}

// Turns a part's name into its index in product.parts, the form in which stations store parts.
// ReadProduct refuses duplicate names, so the first match is the only one.
int PartIndex(const ProductLayout& product, const Node& n) {
    const std::string name = n.String();
    for (size_t i = 0; i < product.parts.size(); ++i) {
        if (product.parts[i].name == name) return static_cast<int>(i);
    }
    n.Fail(fmt::format("names no part of the item: \"{}\"", name));
}

// Looks the part up and also insists on its role, so a cap station cannot point at a fill body.
// roleName serves only the error text.
int PartOfRole(const ProductLayout& product, const Node& n, PartLayout::Role role,
               std::string_view roleName) {
    const int i = PartIndex(product, n);
    if (product.parts[i].role != role)
        n.Fail(fmt::format("\"{}\" is not a {} of the item", product.parts[i].name, roleName));
    return i;
}

// Reads the item template. The parts keep their file order, and that order gives the indices that
// stations and defaultPiece refer to, so reordering parts while reading would break those links.
ProductLayout ReadProduct(const Node& n) {
    n.Only({"slots", "spacing", "carrier", "box", "parts", "defaultPiece"});
    ProductLayout p;
    p.slots = n.Get("slots").Int(1, kMaxSlots);
    p.spacing = n.Float("spacing", p.spacing, 0.01, 1.0);
    // Measures from the first slot's centre to the last one's: six slots 0.2 apart span 5 x 0.2 =
    // 1.0 and are refused, while 0.18 gives 0.9 and passes. A single slot spans 0 whatever the
    // spacing.
    if (static_cast<float>(p.slots - 1) * p.spacing > 0.95f)
        n.Get("spacing").Fail("puts the slots wider than a lane");
    const Node carrier = n.Get("carrier");
    carrier.Only({"size", "color"});
    p.carrierSize = carrier.Get("size").Vec3();
    p.carrierColor = carrier.Get("color").Colour();
    const Node box = n.Get("box");
    box.Only({"size", "color"});
    p.boxSize = box.Get("size").Vec3();
    p.boxColor = box.Get("color").Colour();
    // Sizes are read a second time through the Nodes so that the error can name the carrier's or
    // the box's own field.
    for (const Node* part : {&carrier, &box}) {
        const glm::vec3 size = part->Get("size").Vec3();
        if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)
            part->Get("size").Fail("must be positive");
    }

    const Node parts = n.Get("parts");
    if (parts.Size() == 0) parts.Fail("must list at least one part");
    std::set<std::string> names;
    for (size_t i = 0; i < parts.Size(); ++i) {
        const Node part = parts.At(i);
        part.Only({"name", "role", "mesh", "size", "offset", "color", "colors"});
        PartLayout pl;
        pl.name = part.Get("name").String();
        // Stations refer to parts by name, so a second part of the same name could not be reached
        // through PartIndex.
        if (!names.insert(pl.name).second)
            part.Get("name").Fail(fmt::format("\"{}\" names two parts", pl.name));
        const Node role = part.Get("role");
        const std::string r = role.String();
        if (r == "body") {
            pl.role = PartLayout::Role::Body;
        } else if (r == "fill") {
            pl.role = PartLayout::Role::Fill;
        } else if (r == "piece") {
            pl.role = PartLayout::Role::Piece;
        } else {
            role.Fail(fmt::format("must be \"body\", \"fill\" or \"piece\", not \"{}\"", r));
        }
        pl.mesh = ReadMesh(part.Get("mesh"));
        pl.size = part.Get("size").Vec3();
        if (pl.size.x <= 0.0f || pl.size.y <= 0.0f || pl.size.z <= 0.0f)
            part.Get("size").Fail("must be positive");
        pl.offset = part.Vec3("offset", glm::vec3(0.0f));
        // Fill bodies carry a list of looks while bodies and pieces carry one colour; giving the
        // wrong one of the two keys is an error rather than being ignored.
        if (pl.role == PartLayout::Role::Fill) {
            if (part.Has("color"))
                part.Get("color").Fail("belongs to bodies and pieces; fill bodies take \"colors\"");
            // Entry 0 is the empty look and the fill colours start at 1, which is why two entries
            // are the minimum and why ReadStation takes fill colours from 1 upward.
            const Node colors = part.Get("colors");
            if (colors.Size() < 2)
                colors.Fail("must list the empty look and at least one fill colour");
            for (size_t c = 0; c < colors.Size(); ++c) pl.colors.push_back(colors.At(c).Colour());
        } else {
            if (part.Has("colors")) part.Get("colors").Fail("belongs to fill bodies only");
            pl.color = part.Get("color").Colour();
        }
        p.parts.push_back(std::move(pl));
    }
    // Must follow the parts loop, because the name is looked up among the parts already stored in
    // p.
    if (auto def = n.Find("defaultPiece"))
        p.defaultPiece = PartOfRole(p, *def, PartLayout::Role::Piece, "piece");
    return p;
}

StationLayout::Kind ReadKind(const Node& n) {
    const std::string s = n.String();
    using K = StationLayout::Kind;
    if (s == "place") return K::Place;
    if (s == "fill") return K::Fill;
    if (s == "cap") return K::Cap;
    if (s == "close") return K::Close;
    if (s == "value") return K::Value;
    if (s == "final") return K::Final;
    n.Fail(fmt::format(
        "must be \"place\", \"fill\", \"cap\", \"close\", \"value\" or \"final\", not \"{}\"", s));
}

// The reverse of ReadKind: gives the key under which machineColors and machineShapes store a
// kind's entry. A new kind has to be added to both functions, to the key lists in ReadFactory and
// to its loop over kinds.
const char* KindKey(StationLayout::Kind kind) {
    using K = StationLayout::Kind;
    switch (kind) {
        case K::Place:
            return "place";
        case K::Fill:
            return "fill";
        case K::Cap:
            return "cap";
        case K::Close:
            return "close";
        case K::Value:
            return "value";
        case K::Final:
            return "final";
    }
    // Reached only if kind holds something outside the listed enumerators.
    return "value";
}

// Reads one station against its line. line.lineLen and line.product must already be filled in,
// since z is checked against the lane and part names are looked up in the item. The kind is read
// before the list of known keys is applied, because a final station accepts a much shorter list.
StationLayout ReadStation(const Node& n, const LineLayout& line, const Node& machineColors) {
    StationLayout s;
    s.kind = ReadKind(n.Get("kind"));
    using K = StationLayout::Kind;
    s.name = n.Get("name").String();
    s.z = n.Get("z").Float(-1.0e4, 1.0e4);
    // Items travel toward negative z, so with a lane length of 10 a station may stand at -0.5 or
    // -9.5, but not at 0 or -10.
    if (s.z >= 0.0f || s.z <= -line.lineLen)
        n.Get("z").Fail(fmt::format("must lie on the lanes, between 0 and -{} (the lane length)",
                                    line.lineLen));
    // The kind's entry in machineColors is read before the station's own colour is looked for, so
    // it must exist even if each station of that kind sets "color".
    s.color = n.Colour("color", machineColors.Get(KindKey(s.kind)).Colour());
    s.hint = n.Bool("hint", false);
    // A final station is not bought, so it leaves here without prices, value or parts, and naming
    // any of those in the file is refused as an unknown field.
    if (s.kind == K::Final) {
        n.Only({"name", "kind", "z", "level", "color", "hint"});
        if (s.hint) n.Get("hint").Fail("is for stations that can be bought");
        s.finalLevel = n.Int("level", 3, 1, 8);
        return s;
    }
    n.Only({"name", "kind", "z", "value", "unlockPrice", "speedPrice", "subPrice", "fill", "piece",
            "close", "pressOnArrival", "revealsUpgrades", "revealsBoosts", "color", "hint"});
    s.value = n.Get("value").Float(0.0, 1.0e9);
    s.unlockPrice = n.Get("unlockPrice").Int(0, std::numeric_limits<int32_t>::max());
    s.speedPrice = ReadPrice(n.Get("speedPrice"));
    s.subPrice = ReadPrice(n.Get("subPrice"));
    s.pressOnArrival = n.Bool("pressOnArrival", false);
    s.revealsUpgrades = n.Bool("revealsUpgrades", false);
    s.revealsBoosts = n.Bool("revealsBoosts", false);

    const ProductLayout& product = line.product;
    if (s.kind == K::Fill) {
        const Node fill = n.Get("fill");
        fill.Only({"target", "color", "amount"});
        s.fillPart = PartOfRole(product, fill.Get("target"), PartLayout::Role::Fill, "fill body");
        // The number of looks includes the empty one at index 0. A body with three entries in
        // "colors" therefore takes fill colours 1 and 2.
        const int colours = static_cast<int>(product.parts[s.fillPart].colors.size());
        s.fillColor = fill.Get("color").Int(1, std::numeric_limits<int32_t>::max());
        if (s.fillColor >= colours)
            fill.Get("color").Fail(fmt::format("fill \"{}\" has colours 1 to {} (0 is empty)",
                                               product.parts[s.fillPart].name, colours - 1));
        s.fillAmount = fill.Get("amount").Float(0.01, 1.0);
    } else if (n.Has("fill")) {
        n.Get("fill").Fail("belongs to fill stations only");
    }
    if (s.kind == K::Cap) {
        s.capPart = PartOfRole(product, n.Get("piece"), PartLayout::Role::Piece, "piece");
    } else if (n.Has("piece")) {
        n.Get("piece").Fail("belongs to cap stations only");
    }
    // Any station but a final one may take pieces off; for a close station the list is compulsory
    // and must not be empty.
    if (auto close = n.Find("close")) {
        for (size_t i = 0; i < close->Size(); ++i)
            s.closeParts.push_back(
                PartOfRole(product, close->At(i), PartLayout::Role::Piece, "piece"));
    }
    // An empty list and an absent key get different messages. In the second case Get throws, so
    // the function does not go on to return a close station with nothing to do.
    if (s.kind == K::Close && s.closeParts.empty()) {
        if (n.Has("close")) n.Get("close").Fail("must name at least one piece to take off");
        n.Get("close");  // names the missing field
    }
    return s;
}

// Reads one line and then checks it as a whole. Length, speed, level limit and product come first,
// because the checks on the smasher, the boxer and the stations use them.
LineLayout ReadLine(const Node& n, const Node& machineColors) {
    n.Only({"lineIdx", "name", "position", "hidden", "lineSpeed", "lineLen", "maxLineLevel",
            "lanePrice", "speedPrice", "factoryType", "product", "stations", "smasherZ", "boxerZ",
            "shipping"});
    LineLayout l;
    l.lineIdx = n.Get("lineIdx").Int(0, 1000);
    l.name = n.Get("name").String();
    l.position = n.Get("position").Vec3();
    l.hidden = n.Bool("hidden", false);
    l.lineSpeed = n.Float("lineSpeed", 1.0f, 0.05, 20.0);
    l.lineLen = n.Get("lineLen").Float(1.0, 100.0);
    // A line of speed level L places on clock L + 2, and its stations reach clock L + 2 too;
    // there are eight clocks.
    l.maxLineLevel = n.Int("maxLineLevel", 4, 0, 5);
    l.lanePrice = ReadPrice(n.Get("lanePrice"));
    l.speedPrice = ReadPrice(n.Get("speedPrice"));
    l.factoryType = n.Int("factoryType", 0, 0, 7);
    l.product = ReadProduct(n.Get("product"));
    l.smasherZ = n.Get("smasherZ").Float(-1.0e4, 1.0e4);
    l.boxerZ = n.Get("boxerZ").Float(-1.0e4, 1.0e4);
    // Both positions are checked in one loop, reading each again by key so that the error names
    // the right one. The ends of the lane itself are excluded.
    for (const char* key : {"smasherZ", "boxerZ"}) {
        const float z = n.Get(key).Float(-1.0e4, 1.0e4);
        if (z >= 0.0f || z <= -l.lineLen)
            n.Get(key).Fail(fmt::format(
                "must lie on the lanes, between 0 and -{} (the lane length)", l.lineLen));
    }
    // A box shows a quarter of a game second after the boxer, a smash as long after the smasher:
    // at the line's top speed the item must still be on the lane, and past the smasher before
    // the boxer takes it.
    const float lookTravel = 0.25f * (l.lineSpeed + 0.25f * static_cast<float>(l.maxLineLevel));
    if (l.boxerZ + l.lineLen < lookTravel)
        n.Get("boxerZ").Fail(fmt::format(
            "leaves the items less than {} (a quarter second at top speed) to the lane's end",
            lookTravel));
    // Since lookTravel is above zero, passing this check also proves that the smasher comes first,
    // with the larger z.
    if (l.smasherZ - l.boxerZ < lookTravel)
        n.Get("boxerZ").Fail(fmt::format(
            "must come at least {} after the smasher (a quarter second at top speed)", lookTravel));
    const Node shipping = n.Get("shipping");
    shipping.Only({"offset", "boxes"});
    l.shippingOffset = shipping.Get("offset").Vec3();
    l.shippingBoxes = shipping.Get("boxes").Int(2, 16);

    // Read last because ReadStation needs the finished product and lane length in l.
    const Node stations = n.Get("stations");
    for (size_t i = 0; i < stations.Size(); ++i)
        l.stations.push_back(ReadStation(stations.At(i), l, machineColors));

    // Consistency of the line as a whole.
    using K = StationLayout::Kind;
    auto count = [&](K kind) {
        return std::count_if(l.stations.begin(), l.stations.end(),
                             [kind](const StationLayout& s) { return s.kind == kind; });
    };
    // This also catches an empty station list.
    if (count(K::Place) == 0)
        stations.Fail("needs a placing station: without one no item ever holds anything to sell");
    if (count(K::Final) > 1) stations.Fail("has more than one final station");
    // The larger z is the volume an item meets first. With the smasher at -8 and the boxer at -9,
    // a station at -7 passes and one at -8.5 is refused.
    const float lastCheck = std::max(l.smasherZ, l.boxerZ);
    for (size_t i = 0; i < l.stations.size(); ++i) {
        const StationLayout& s = l.stations[i];
        // A final station may stand beyond the smasher and boxer, so it skips this position check.
        if (s.kind == K::Final) continue;
        if (s.z <= lastCheck)
            stations.At(i).Get("z").Fail(fmt::format(
                "must come before the smasher and boxer volumes (z above {})", lastCheck));
        // Stations need not be listed in lane order, so each is compared with those before it in
        // the list by absolute distance.
        for (size_t j = 0; j < i; ++j) {
            // Stations closer than a head's reach would work the same items twice per stroke.
            if (std::abs(l.stations[j].z - s.z) < 1.25f)
                stations.At(i).Get("z").Fail(fmt::format(
                    "is closer than 1.25 to station {} (\"{}\")", j, l.stations[j].name));
        }
    }
    return l;
}

// Reads the view. Zoom is an optional pair of limits; without it the limits already set in
// CameraLayout stand, and "fov" still has to fall between them.
CameraLayout ReadCamera(const Node& n) {
    n.Only({"position", "pitch", "yaw", "fov", "zoom", "p0", "p1", "background"});
    CameraLayout c;
    c.position = n.Get("position").Vec3();
    c.pitch = n.Get("pitch").Float(0.0, 90.0);
    c.yaw = n.Float("yaw", 0.0f, -180.0, 180.0);
    c.fieldOfView = n.Get("fov").Float(10.0, 120.0);
    c.p0 = n.Get("p0").Vec3();
    c.p1 = n.Get("p1").Vec3();
    c.background = n.Colour("background", c.background);
    if (auto zoom = n.Find("zoom")) {
        if (zoom->Size() != 2) zoom->Fail("must be a list of two numbers");
        c.minFieldOfView = zoom->At(0).Float(10.0, 120.0);
        c.maxFieldOfView = zoom->At(1).Float(10.0, 120.0);
    }
    // Refuses a reversed zoom pair as well: with limits 60 and 30, no field of view is both at
    // least 60 and at most 30.
    if (!(c.minFieldOfView <= c.fieldOfView && c.fieldOfView <= c.maxFieldOfView))
        n.Get("fov").Fail(fmt::format("must lie within the zoom range {} to {}", c.minFieldOfView,
                                      c.maxFieldOfView));
    return c;
}

// Returns the index of the first of lines[0..upTo) whose lanes cross those of l, or -1. Only x and
// z are compared, so a difference in height does not separate two lines.
int OverlappingLine(const std::vector<LineLayout>& lines, size_t upTo, const LineLayout& l) {
    // Lanes run from the line's x down to x - 4, items from its z toward z - lineLen.
    for (size_t j = 0; j < upTo; ++j) {
        const LineLayout& o = lines[j];
        const bool xOverlap =
            l.position.x - 4.5f < o.position.x + 0.5f && o.position.x - 4.5f < l.position.x + 0.5f;
        // Lines that share x may stand behind one another: one at z 0 with length 10 and one at z
        // -10 only meet at the edge.
        const bool zOverlap =
            l.position.z - l.lineLen < o.position.z && o.position.z - o.lineLen < l.position.z;
        if (xOverlap && zOverlap) return static_cast<int>(j);
    }
    return -1;
}

// Keeps the squared level in ReadUpgrade to 2500 at most, so its 64-bit price sum cannot overflow.
constexpr int kMaxUpgradeLevel = 50;

// Reads one upgrade, storing the two word choices as flags: gameSpeed for "speed" as against
// "income", multiply for "multiply" as against "add".
UpgradeLayout ReadUpgrade(const Node& n) {
    n.Only({"text", "text2", "affects", "operation", "step", "maxLevel", "price"});
    UpgradeLayout u;
    u.text = n.Get("text").String();
    u.text2 = n.Get("text2").String();
    const Node affects = n.Get("affects");
    const std::string a = affects.String();
    if (a != "income" && a != "speed")
        affects.Fail(fmt::format("must be \"income\" or \"speed\", not \"{}\"", a));
    u.gameSpeed = a == "speed";
    const Node op = n.Get("operation");
    const std::string o = op.String();
    if (o != "add" && o != "multiply")
        op.Fail(fmt::format("must be \"add\" or \"multiply\", not \"{}\"", o));
    u.multiply = o == "multiply";
    u.step = n.Get("step").Float(0.0001, 100.0);
    u.maxLevel = n.Get("maxLevel").Int(1, kMaxUpgradeLevel);
    const Node price = n.Get("price");
    price.Only({"start", "step"});
    u.price.start = price.Get("start").Int(0, std::numeric_limits<int32_t>::max());
    u.price.step = price.Get("step").Int(0, std::numeric_limits<int32_t>::max());
    // Same square law as ReadPrice, but taken to this upgrade's own top level. With maxLevel 10,
    // start 50 and step 20 the sum is 50 + 100 x 20 = 2050.
    const int64_t top = static_cast<int64_t>(u.maxLevel) * u.maxLevel;
    if (static_cast<int64_t>(u.price.start) + top * u.price.step >
        std::numeric_limits<int32_t>::max())
        price.Fail("grows past the largest price at the upgrade's top level");
    return u;
}

// Department types name saved keys and index the game controller's list, so they stay small.
constexpr int kMaxDepartmentType = 100;

// Gives a meaningful answer only once the office has been read into f, which is why ReadProgress
// reads the office before the upgrades.
bool HasDepartment(const FactoryLayout& f, int type) {
    return std::any_of(f.office.departments.begin(), f.office.departments.end(),
                       [type](const DepartmentLayout& d) { return d.type == type; });
}

// Fields, office, upgrade categories and the next factory: everything that sells progress
// beyond the lines' own machines.
void ReadProgress(const Node& root, const Node* lines, FactoryLayout& f) {
    if (auto fields = root.Find("fields")) {
        for (size_t i = 0; i < fields->Size(); ++i) {
            const Node n = fields->At(i);
            n.Only({"lineIdx", "price", "position"});
            FieldLayout fl;
            fl.lineIdx = n.Get("lineIdx").Int(0, 1000);
            fl.price = n.Get("price").Int(1, std::numeric_limits<int32_t>::max());
            fl.position = n.Get("position").Vec3();
            // In a factory without lines this finds nothing, so any field listed there is refused.
            const LineLayout* line = f.Line(fl.lineIdx);
            if (line == nullptr)
                n.Get("lineIdx").Fail(fmt::format("names no line of the file: {}", fl.lineIdx));
            if (!line->hidden)
                n.Get("lineIdx").Fail(
                    fmt::format("line {} is not hidden, so there is nothing to sell", fl.lineIdx));
            for (const FieldLayout& o : f.fields) {
                if (o.lineIdx == fl.lineIdx)
                    n.Get("lineIdx").Fail(fmt::format("line {} has two fields", fl.lineIdx));
            }
            f.fields.push_back(fl);
        }
    }
    // A hidden line nobody can buy would never run.
    if (lines != nullptr) {
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const int idx = f.lines[i].lineIdx;
            const bool sold =
                std::any_of(f.fields.begin(), f.fields.end(),
                            [idx](const FieldLayout& fl) { return fl.lineIdx == idx; });
            // The check applies only if the file has a "fields" key at all; a file without one may
            // contain hidden lines. f.lines and the JSON list share their order, so i addresses
            // the same line in both.
            if (f.lines[i].hidden && !sold && root.Has("fields"))
                lines->At(i).Get("hidden").Fail("no field sells this line, so it never opens");
        }
    }

    if (auto office = root.Find("office")) {
        office->Only({"position", "pitch", "yaw", "departments"});
        f.office.present = true;
        f.office.position = office->Get("position").Vec3();
        f.office.pitch = office->Float("pitch", f.office.pitch, 0.0, 90.0);
        f.office.yaw = office->Float("yaw", f.office.yaw, -360.0, 360.0);
        const Node deps = office->Get("departments");
        for (size_t i = 0; i < deps.Size(); ++i) {
            const Node n = deps.At(i);
            n.Only({"name", "type", "price", "position"});
            DepartmentLayout d;
            d.name = n.Get("name").String();
            // Types start at 1 because 0 is the factory's own upgrade category.
            d.type = n.Get("type").Int(1, kMaxDepartmentType);
            d.price = n.Get("price").Int(1, std::numeric_limits<int32_t>::max());
            d.position = n.Get("position").Vec3();
            // Earlier list entries have each been stored, so j is both the index in
            // f.office.departments and the one in the file.
            for (size_t j = 0; j < i; ++j) {
                if (f.office.departments[j].type == d.type)
                    n.Get("type").Fail(fmt::format(
                        "{} is also the type of departments[{}]: they would share one purchase",
                        d.type, j));
            }
            f.office.departments.push_back(d);
        }
    }

    if (auto upgrades = root.Find("upgrades")) {
        for (size_t c = 0; c < upgrades->Size(); ++c) {
            const Node n = upgrades->At(c);
            n.Only({"type", "title", "color", "upgrades"});
            UpgradeCategoryLayout cat;
            const Node type = n.Get("type");
            cat.type = type.Int(0, kMaxDepartmentType);
            // Ties categories to departments in one direction; the loop after the categories
            // checks the other, so every department ends up with exactly one category and no
            // category lacks an owner.
            if (cat.type > 0 && !HasDepartment(f, cat.type))
                type.Fail(fmt::format("names no department of the office: {}", cat.type));
            // Category returns a pointer into f.upgrades, so subtracting the start of the vector
            // gives the index to name in the message.
            if (const UpgradeCategoryLayout* other = f.Category(cat.type))
                type.Fail(fmt::format("{} is also the type of upgrades[{}]", cat.type,
                                      other - f.upgrades.data()));
            cat.title = n.Get("title").String();
            cat.color = n.Get("color").Colour();
            const Node list = n.Get("upgrades");
            if (list.Size() == 0) list.Fail("must list at least one upgrade");
            for (size_t u = 0; u < list.Size(); ++u)
                cat.upgrades.push_back(ReadUpgrade(list.At(u)));
            f.upgrades.push_back(std::move(cat));
        }
        // The heads-up upgrade button always opens category 0.
        if (f.Category(0) == nullptr)
            upgrades->Fail("needs the factory's own category (type 0) for the upgrade button");
        for (size_t i = 0; i < f.office.departments.size(); ++i) {
            if (f.Category(f.office.departments[i].type) == nullptr)
                root.Get("office")
                    .Get("departments")
                    .At(i)
                    .Get("type")
                    .Fail("has no upgrade category, so its building would open nothing");
        }
    } else if (!f.office.departments.empty()) {
        // Called only for its error: the key is known to be absent here, so Get throws "is
        // missing" for "upgrades".
        root.Get("upgrades");  // departments open categories, so they are required
    }

    if (auto next = root.Find("nextFactory")) {
        next->Only({"price", "position"});
        f.nextFactory.present = true;
        f.nextFactory.price = next->Get("price").Int(1, std::numeric_limits<int32_t>::max());
        f.nextFactory.position = next->Get("position").Vec3();
        if (f.buildIndex >= 4) next->Fail("the last factory has no next one to sell");
    }
}

// Reads the whole file in order of dependence: identity and scenery first, then the lines, then
// checks between lines, and finally what is sold on top of them. The first problem found ends the
// reading by exception, so no half-checked layout is returned.
FactoryLayout ReadFactory(const Node& root, std::string file, int buildIndex) {
    root.Only({"buildIndex", "sceneIdx", "totalProductCount", "camera", "floor", "colors",
               "machineColors", "machineShapes", "lines", "fields", "office", "upgrades",
               "nextFactory"});
    FactoryLayout f;
    f.file = std::move(file);
    f.buildIndex = root.Get("buildIndex").Int(1, 4);
    // Guards against a file copied or renamed to another scene's number: the index inside must
    // agree with the one the caller asked for.
    if (f.buildIndex != buildIndex)
        root.Get("buildIndex")
            .Fail(fmt::format("is {}, but the file is for scene {}", f.buildIndex, buildIndex));
    f.sceneIdx = root.Get("sceneIdx").Int(0, 3);
    // The scene index counts from 0 and the build index from 1, so build index 3 needs scene index
    // 2.
    if (f.sceneIdx != f.buildIndex - 1)
        root.Get("sceneIdx")
            .Fail(fmt::format("must be {} for build index {}", f.buildIndex - 1, f.buildIndex));
    f.totalProductCount = root.Int("totalProductCount", 3, 1, 1000);
    if (auto camera = root.Find("camera")) f.camera = ReadCamera(*camera);
    if (auto floor = root.Find("floor")) {
        floor->Only({"center", "size", "color"});
        f.floorCenter = floor->Get("center").Vec3();
        f.floorSize = floor->Get("size").Vec3();
        f.floorColor = floor->Get("color").Colour();
    }
    if (auto colors = root.Find("colors")) {
        colors->Only({"belt", "frame"});
        f.beltColor = colors->Colour("belt", f.beltColor);
        f.frameColor = colors->Colour("frame", f.frameColor);
    }

    if (auto shapes = root.Find("machineShapes")) {
        shapes->Only({"place", "fill", "cap", "close", "value", "final"});
        using K = StationLayout::Kind;
        // Housings are stored by the numeric value of the kind. A kind missing from
        // "machineShapes" leaves its slot as FactoryLayout set it up.
        for (K kind : {K::Place, K::Fill, K::Cap, K::Close, K::Value, K::Final}) {
            auto n = shapes->Find(KindKey(kind));
            if (!n) continue;
            n->Only({"mesh", "size", "offset", "color"});
            HousingLayout h;
            h.mesh = ReadMesh(n->Get("mesh"));
            h.size = n->Get("size").Vec3();
            if (h.size.x <= 0.0f || h.size.y <= 0.0f || h.size.z <= 0.0f)
                n->Get("size").Fail("must be positive");
            h.offset = n->Vec3("offset", h.offset);
            // The colour is set only when given, so a housing without one keeps the initial state
            // of HousingLayout.
            if (n->Has("color")) h.color = n->Get("color").Colour();
            f.housings[static_cast<size_t>(kind)] = h;
        }
    }

    const Node lines = root.Get("lines");
    // Returns before "machineColors" and the driving line are demanded, so a factory without lines
    // can leave both out.
    if (lines.Size() == 0) {  // the shell of a factory still to be fitted out
        ReadProgress(root, nullptr, f);
        return f;
    }
    const Node machineColors = root.Get("machineColors");
    machineColors.Only({"place", "fill", "cap", "close", "value", "final"});
    for (size_t i = 0; i < lines.Size(); ++i) {
        f.lines.push_back(ReadLine(lines.At(i), machineColors));
        // The reference stays good for the rest of this pass, since f.lines grows only at the top
        // of the loop.
        const LineLayout& l = f.lines.back();
        const Node node = lines.At(i);
        // With the default count of 3, the valid line indices are 0, 1 and 2.
        if (l.lineIdx >= f.totalProductCount)
            node.Get("lineIdx").Fail(
                fmt::format("must be below totalProductCount ({}), the size of the line array",
                            f.totalProductCount));
        for (size_t j = 0; j < i; ++j) {
            if (f.lines[j].lineIdx == l.lineIdx)
                node.Get("lineIdx").Fail(
                    fmt::format("{} is also the index of lines[{}]", l.lineIdx, j));
        }
        // Only lines before i are passed for comparison; otherwise the new line, already in
        // f.lines, would overlap itself.
        if (int other = OverlappingLine(f.lines, i, l); other >= 0)
            node.Get("position").Fail(fmt::format("puts the lanes on those of lines[{}]", other));
    }
    std::vector<size_t> drivers;
    for (size_t i = 0; i < f.lines.size(); ++i) {
        if (f.lines[i].lineIdx % 3 == 0) drivers.push_back(i);
    }
    if (drivers.empty())
        lines.Fail("needs one line whose lineIdx is divisible by 3: it drives the machine clocks");
    if (drivers.size() > 1)
        lines.At(drivers[1])
            .Get("lineIdx")
            .Fail(fmt::format(
                "divisible by 3 like lines[{}]: two driving lines would run every clock twice",
                drivers[0]));
    // A line is hidden only if the file says so, so Get("hidden") finds the key that the message
    // points at.
    if (f.lines[drivers[0]].hidden)
        lines.At(drivers[0])
            .Get("hidden")
            .Fail("the driving line must be open from the start, or nothing on the floor moves");

    // Station identifiers come from world positions rounded to 0.1; two stations there would
    // share their saved progress.
    std::set<std::tuple<long, long, long>> seen;
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const LineLayout& l = f.lines[i];
        for (size_t s = 0; s < l.stations.size(); ++s) {
            // The offset of -2 in x is the middle of the lanes, which run from the line's x down
            // to x - 4. The station identifiers depend on this same point, so the two must change
            // together.
            const glm::vec3 p = l.position + glm::vec3(-2.0f, 0.0f, l.stations[s].z);
            // Rounding puts nearby spots on one key: z -3.0 and -3.04 become -30 in both cases.
            const auto key = std::make_tuple(std::lround(p.x * 10.0f), std::lround(p.y * 10.0f),
                                             std::lround(p.z * 10.0f));
            if (!seen.insert(key).second)
                lines.At(i)
                    .Get("stations")
                    .At(s)
                    .Get("z")
                    .Fail("puts two stations on one spot, so they would share saved progress");
        }
    }
    // Comes last because fields are checked against the finished list of lines.
    ReadProgress(root, &lines, f);
    return f;
}

// "line L, column C" of a byte offset.
std::string Where(std::string_view text, size_t offset) {
    // An error at the end of the input can be reported past the last byte, so the offset is held
    // to the text's length.
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace

// The base class is initialised first and formats its message from the parameters, before the
// members take them over by move. An empty field, as for an unreadable file, is left out of the
// message.
LayoutError::LayoutError(std::string file, std::string field, std::string reason)
    : std::runtime_error(field.empty() ? fmt::format("{}: {}", file, reason)
                                       : fmt::format("{}: {}: {}", file, field, reason)),
      file_(std::move(file)),
      field_(std::move(field)),
      reason_(std::move(reason)) {}

// Lists the part indices of the pieces in file order. PiecePosition relies on that order.
std::vector<int> ProductLayout::PieceIndices() const {
    std::vector<int> out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].role == PartLayout::Role::Piece) out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<int> ProductLayout::FillIndices() const {
    std::vector<int> out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].role == PartLayout::Role::Fill) out.push_back(static_cast<int>(i));
    }
    return out;
}

// Turns an index among all parts into a place among the pieces alone. For parts body, piece, fill,
// piece the pieces are {1, 3}, so part 3 gives 1 and part 0 gives -1.
int ProductLayout::PiecePosition(int part) const {
    const std::vector<int> pieces = PieceIndices();
    auto it = std::find(pieces.begin(), pieces.end(), part);
    return it == pieces.end() ? -1 : static_cast<int>(it - pieces.begin());
}

// The same conversion for fill bodies: in the order body, fill, piece, fill, part 3 is fill number
// 1. Gives -1 for a part that is not a fill body.
int ProductLayout::FillPosition(int part) const {
    const std::vector<int> fills = FillIndices();
    auto it = std::find(fills.begin(), fills.end(), part);
    return it == fills.end() ? -1 : static_cast<int>(it - fills.begin());
}

// Searches by the line's own index, which need not match its place in the list. The pointer leads
// into `lines`, so it goes stale if that vector grows; null means there is no such line.
const LineLayout* FactoryLayout::Line(int lineIdx) const {
    for (const LineLayout& l : lines) {
        if (l.lineIdx == lineIdx) return &l;
    }
    return nullptr;
}

// Type 0 is the factory's own category. The result points into `upgrades` and is null when the
// type has none, which ReadProgress uses to spot duplicates and gaps.
const UpgradeCategoryLayout* FactoryLayout::Category(int type) const {
    for (const UpgradeCategoryLayout& c : upgrades) {
        if (c.type == type) return &c;
    }
    return nullptr;
}

// Gives 0 when there is no department, which cannot be mistaken for a real one because their types
// start at 1.
int FactoryLayout::TopDepartmentType() const {
    int top = 0;
    for (const DepartmentLayout& d : office.departments) top = std::max(top, d.type);
    return top;
}

// The first by type number, not by place in the file; types 3, 1, 2 give the second entry. Null
// when there are no departments.
const DepartmentLayout* FactoryLayout::FirstDepartment() const {
    const DepartmentLayout* first = nullptr;
    for (const DepartmentLayout& d : office.departments) {
        if (first == nullptr || d.type < first->type) first = &d;
    }
    return first;
}

// The library's document builder, except that an error met while parsing (bad syntax, a number
// beyond double range such as 1e400) is kept with its byte position instead of thrown, some of
// them without one.
class PositionedParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns off exceptions in the base class.
    explicit PositionedParser(Json& root) : json_sax_dom_parser(root, false) {}
    // Takes the place of the base class's handler without being virtual: sax_parse is a template
    // on the handler's type, so it must be given a PositionedParser pointer for this to be called.
    // Returning false stops the parse.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        failed = true;
        errorByte = position;
        what = e.what();
        return false;
    }
    bool failed = false;
    std::size_t errorByte = 0;
    std::string what;
};

// Parses first and reads the fields afterwards, so a syntax error is reported by line and column
// and a wrong value by its field path. Both leave as LayoutError.
FactoryLayout ParseFactoryLayout(std::string_view text, std::string_view fileName, int buildIndex) {
    const std::string file(fileName);
    Json json;
    PositionedParser parser(json);
    Json::sax_parse(text.begin(), text.end(), &parser);
    if (parser.failed) {
        // The library's message starts with its own prefix; keep only what went wrong.
        std::string what = parser.what;
        // Syntax messages put the library's tag and position before a colon, and the cut at the
        // last ": " drops both. A message without a colon, such as the one for a number out of
        // range, still begins with its bracketed tag, which the next step removes.
        if (auto colon = what.rfind(": "); colon != std::string::npos)
            what = what.substr(colon + 2);
        if (auto tag = what.find("] "); what.starts_with('[') && tag != std::string::npos)
            what = what.substr(tag + 2);
        // The parser counts bytes from 1, so one is taken off to get an offset: byte 5 becomes
        // offset 4, which on the first line is column 5. With no position known, the error is
        // placed at the start of the text.
        throw LayoutError(file, Where(text, parser.errorByte > 0 ? parser.errorByte - 1 : 0),
                          "not valid JSON: " + what);
    }
    try {
        // The Nodes point into json and file, both of which live until this function ends. The
        // layout holds its own copies, so it can be returned after they are gone.
        return ReadFactory(Node(json, "", file), file, buildIndex);
    } catch (const Json::exception& e) {
        // Every field is type-checked before it is read, so this is a gap in those checks; it
        // still must reach the player as a layout error, not end the game.
        throw LayoutError(file, "(top level)", e.what());
    }
}

// Binary mode keeps the bytes as they are on disk, so line ends are not translated before
// positions are counted. An empty file reaches the parser as empty text and is reported as invalid
// JSON.
FactoryLayout LoadFactoryLayout(const std::filesystem::path& path, int buildIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LayoutError(path.string(), "",
                          fmt::format("cannot be read ({})", std::strerror(errno)));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseFactoryLayout(text.str(), path.string(), buildIndex);
}

// A non-empty FILLWORKS_ASSETS in the environment wins over the directory built into the program.
// A variable that is set but empty counts as unset.
std::filesystem::path AssetDir() {
    if (const char* dir = std::getenv("FILLWORKS_ASSETS"); dir != nullptr && *dir != '\0')
        return dir;
    return FW_ASSET_DIR;
}

// Only composes the path, for instance "factories/factory2.json" under the asset directory;
// whether the file exists shows when it is loaded.
std::filesystem::path FactoryLayoutPath(int buildIndex) {
    return AssetDir() / "factories" / fmt::format("factory{}.json", buildIndex);
}

}  // namespace fw::content
