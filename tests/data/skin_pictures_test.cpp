#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devices/catalogue_view.h"
#include "devices/description_loader.h"
#include "devices/device_catalogue.h"
#include "shipped_data.h"
#include "xml/xml_document.h"

namespace mousedeck::test {
namespace {

// What the window needs of a picture before it can paint it: a file that
// parses as one <svg> element carrying a viewBox to scale from.
struct SvgFile {
    bool exists = false;
    bool well_formed = false;
    std::string root;
    std::string view_box;
};

SvgFile ReadSvg(const std::filesystem::path& path) {
    SvgFile svg;
    svg.exists = std::filesystem::is_regular_file(path);
    xml::XmlDocument document;
    if (!svg.exists || !document.LoadText(path.string())) {
        return svg;
    }
    svg.well_formed = document.ParseText();
    if (document.FindNext("")) {
        svg.root = document.ElementName();
        svg.view_box = document.AttributeOf("viewBox");
    }
    return svg;
}

void ExpectSvg(const std::filesystem::path& path, const std::string& view_box) {
    SCOPED_TRACE(path.string());
    const SvgFile svg = ReadSvg(path);
    ASSERT_TRUE(svg.exists) << "missing";
    EXPECT_TRUE(svg.well_formed);
    EXPECT_EQ(svg.root, "svg");
    EXPECT_EQ(svg.view_box, view_box);
}

std::filesystem::path SkinFolder() {
    return ShippedFolders().skin;
}

class ShippedPictures : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue_ = LoadShippedCatalogue();
        ASSERT_FALSE(catalogue_.Mice().empty());
    }

    devices::DeviceCatalogue catalogue_;
};

// The cards are laid out for one picture size; a card picture that is missing
// or not an SVG leaves an empty card.
TEST_F(ShippedPictures, EveryDeviceCardPictureIsAShippedSvg) {
    const std::filesystem::path device_folder = SkinFolder() / "device";
    for (const devices::CatalogueMouse& mouse : catalogue_.Mice()) {
        SCOPED_TRACE(mouse.device_attr);
        EXPECT_EQ(std::filesystem::path(mouse.image_path).parent_path(), device_folder);
        ExpectSvg(mouse.image_path, "0 0 240 180");
    }
}

// Button markers are placed at the description's coordinates in a 430 by 430
// picture, so a top view drawn on any other grid puts them beside the buttons.
TEST_F(ShippedPictures, EveryMouseTopViewIsAShippedSvgOnTheMarkerGrid) {
    constexpr int kGrid = 430;
    const std::filesystem::path device_folder = SkinFolder() / "device";
    for (const devices::CatalogueMouse& mouse : catalogue_.Mice()) {
        SCOPED_TRACE(mouse.device_attr);
        devices::DeviceDescription description;
        devices::CatalogueView ignored;
        ASSERT_TRUE(devices::LoadDeviceDescription(catalogue_, mouse.device_type, ShippedFolders(),
                                                   description, ignored)
                        .read);
        EXPECT_EQ(std::filesystem::path(description.mouse_picture).parent_path(), device_folder);
        ExpectSvg(description.mouse_picture, "0 0 430 430");
        for (const devices::DescriptionButton& button : description.buttons) {
            SCOPED_TRACE("key " + std::to_string(button.key_value));
            for (const int x : {button.x1, button.x2}) {
                EXPECT_GT(x, 0);
                EXPECT_LT(x, kGrid);
            }
            EXPECT_LT(button.y, kGrid);
        }
    }
}

TEST(ShippedSkin, WindowArtIsShippedAsSvg) {
    struct Art {
        const char* file;
        const char* view_box;
    };
    const std::vector<Art> art = {
        {"app_icon.svg", "0 0 64 64"},       {"logo.svg", "0 0 260 40"},
        {"no_device.svg", "0 0 320 200"},    {"icons/settings.svg", "0 0 24 24"},
        {"icons/restore.svg", "0 0 24 24"},  {"icons/profile.svg", "0 0 24 24"},
        {"icons/back.svg", "0 0 24 24"},     {"icons/cable.svg", "0 0 24 24"},
        {"icons/receiver.svg", "0 0 24 24"}, {"icons/battery.svg", "0 0 24 24"},
        {"icons/info.svg", "0 0 24 24"},
    };
    for (const Art& picture : art) {
        ExpectSvg(SkinFolder() / picture.file, picture.view_box);
    }
}

}  // namespace
}  // namespace mousedeck::test
