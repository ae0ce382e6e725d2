// The authored data of one factory scene (assets/factories/factory<N>.json): camera, floor,
// colours, and every production line with its item, stations, end-of-lane volumes and shipping
// stack. Loading checks the whole file before the scene creates a single object.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render.h"

namespace fw::content {

// A file that cannot make a consistent scene: which file, which field (a JSON path such as
// lines[0].stations[2].fill.color, "line 4, column 7" for a syntax error, empty when the file
// itself cannot be read) and what is wrong.
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string file, std::string field, std::string reason);
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string field_;
    std::string reason_;
};

// Base and step of a price that grows with the square of the level.
struct PriceLayout {
    int start = 0;
    int step = 0;
};

// One child of every slot of the item: a piece of the container itself (body), a fill body
// that rises as stations fill it, or a piece that stations put on or take off.
struct PartLayout {
    enum class Role { Body, Fill, Piece };
    std::string name;
    Role role = Role::Body;
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    glm::vec3 size{0.1f};    // world size of the shape
    glm::vec3 offset{0.0f};  // centre (bottom for fill bodies) above the slot's base
    Color color{1.0f};
    // Fill bodies: the colours stations may fill with; entry 0 is the empty (reset) look.
    std::vector<Color> colors;
};

struct ProductLayout {
    int slots = 6;
    float spacing = 0.15f;  // distance between neighbouring slots across the lane
    glm::vec3 carrierSize{0.9f, 0.06f, 0.42f};
    Color carrierColor{1.0f};
    glm::vec3 boxSize{0.94f, 0.5f, 0.46f};
    Color boxColor{1.0f};
    std::vector<PartLayout> parts;
    int defaultPiece = -1;  // index into parts, or -1

    // Child indices of the slot layout, in the order the item component lists them.
    std::vector<int> PieceIndices() const;
    std::vector<int> FillIndices() const;
    // Position of a part in PieceIndices() / FillIndices(); -1 when it is not one.
    int PiecePosition(int part) const;
    int FillPosition(int part) const;
};

struct StationLayout {
    enum class Kind { Place, Fill, Cap, Close, Value, Final };
    std::string name;
    Kind kind = Kind::Value;
    float z = 0.0f;  // along the lanes, in the line's space (negative, items travel toward -z)
    float value = 0.0f;
    int unlockPrice = 0;
    PriceLayout speedPrice;
    PriceLayout subPrice;
    int fillPart = -1;  // Fill: the part it fills
    int fillColor = 1;
    float fillAmount = 1.0f;
    int capPart = -1;             // Cap: the piece it puts on
    std::vector<int> closeParts;  // pieces it takes off (required for Close)
    int finalLevel = 3;           // Final: the clock its heads follow
    bool pressOnArrival = false;
    bool revealsUpgrades = false;
    bool revealsBoosts = false;
    bool hint = false;
    Color color{1.0f};
};

struct LineLayout {
    int lineIdx = 0;
    std::string name;
    glm::vec3 position{0.0f};
    bool hidden = false;
    float lineSpeed = 1.0f;
    float lineLen = 5.0f;
    int maxLineLevel = 4;
    PriceLayout lanePrice;
    PriceLayout speedPrice;
    int factoryType = 0;
    ProductLayout product;
    std::vector<StationLayout> stations;
    float smasherZ = 0.0f;
    float boxerZ = 0.0f;
    glm::vec3 shippingOffset{0.0f};  // from the line's origin
    int shippingBoxes = 5;
};

// A shape a factory adds to every machine of one kind (a tank, a hopper, an oven), standing on
// the machine's base; without a colour it takes the station's.
struct HousingLayout {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    glm::vec3 size{0.5f};
    glm::vec3 offset{0.0f};
    std::optional<Color> color;
};

struct CameraLayout {
    glm::vec3 position{-5.0f, 11.0f, -9.0f};
    float pitch = 50.0f;  // degrees down from the horizon
    float yaw = 0.0f;     // degrees, turning from +z toward +x
    float fieldOfView = 50.0f;
    // How far a pinch may zoom in and out, as fields of view.
    float minFieldOfView = 50.0f;
    float maxFieldOfView = 70.0f;
    glm::vec3 p0{-5.0f, 11.0f, -9.0f};
    glm::vec3 p1{-5.0f, 11.0f, -9.0f};
    Color background{0.55f, 0.74f, 0.86f, 1.0f};
};

// A floor field that sells a hidden line and shows it once bought.
struct FieldLayout {
    int lineIdx = 1;
    int price = 0;
    glm::vec3 position{0.0f};  // where its sign lies and the pointing hand stands
};

// A department of the office. `type` names its saved purchase ("dpt_" + type) and its upgrade
// category, whose levels are saved by category too; no two factories may share a type.
struct DepartmentLayout {
    std::string name;
    int type = 1;
    int price = 0;
    glm::vec3 position{0.0f};
};

struct OfficeLayout {
    bool present = false;
    glm::vec3 position{0.0f};  // the site the office glide ends at (camera position)
    float pitch = 50.0f;
    float yaw = 0.0f;
    std::vector<DepartmentLayout> departments;
};

struct UpgradeLayout {
    std::string text;
    std::string text2;
    bool gameSpeed = false;  // false: income
    bool multiply = false;   // false: add
    float step = 0.0f;
    int maxLevel = 1;
    PriceLayout price;
};

struct UpgradeCategoryLayout {
    int type = 0;  // 0: the factory's own; otherwise the type of the department that opens it
    std::string title;
    Color color{1.0f};
    std::vector<UpgradeLayout> upgrades;
};

// The buy button of the next factory and the door back from it.
struct NextFactoryLayout {
    bool present = false;
    int price = 0;
    glm::vec3 position{0.0f};
};

struct FactoryLayout {
    std::string file;
    int buildIndex = 1;
    int sceneIdx = 0;
    int totalProductCount = 3;
    CameraLayout camera;
    glm::vec3 floorCenter{-5.0f, -0.05f, 2.0f};
    glm::vec3 floorSize{30.0f, 0.1f, 40.0f};
    Color floorColor{0.78f, 0.8f, 0.83f, 1.0f};
    Color beltColor{0.2f, 0.21f, 0.23f, 1.0f};
    Color frameColor{0.45f, 0.47f, 0.5f, 1.0f};
    // By station kind (StationLayout::Kind); empty for kinds without one.
    std::array<std::optional<HousingLayout>, 6> housings;
    std::vector<LineLayout> lines;
    std::vector<FieldLayout> fields;
    OfficeLayout office;
    // As listed; each names its category. Category 0 is the factory's own; category k belongs
    // to the department of type k.
    std::vector<UpgradeCategoryLayout> upgrades;
    NextFactoryLayout nextFactory;

    const LineLayout* Line(int lineIdx) const;
    const UpgradeCategoryLayout* Category(int type) const;
    // The highest department type; 0 without departments.
    int TopDepartmentType() const;
    // The department that leads the player into the office: the one of the lowest type.
    const DepartmentLayout* FirstDepartment() const;
};

// Parses and checks a layout; throws LayoutError naming `fileName`. `buildIndex` is the scene
// the file is meant for.
FactoryLayout ParseFactoryLayout(std::string_view text, std::string_view fileName, int buildIndex);
// Reads the file first; a missing or unreadable file is a LayoutError too.
FactoryLayout LoadFactoryLayout(const std::filesystem::path& path, int buildIndex);

// The assets folder: $FILLWORKS_ASSETS when set, else the one the program was built with.
std::filesystem::path AssetDir();
std::filesystem::path FactoryLayoutPath(int buildIndex);

}  // namespace fw::content
