// Every picture that a built screen's layout names (widget pictures, window
// icons, layout pointers) is a file of the manifest, listed for that screen,
// and every picture listed for a built screen is one its layout names.
#include "runtime/layout.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Manifest paths under pictures/ and files/, with that folder removed to match how the screens
// name pictures; rows in other folders are left out. A missing manifest gives an empty set, which
// the test rejects.
std::set<std::string> manifest_pictures()
{
    std::set<std::string> files;
    std::ifstream in(VALDRIN_ASSET_DIR "/manifest.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string file = line.substr(0, line.find('\t'));
        if (file.rfind("pictures/", 0) == 0)
            files.insert(file.substr(9));
        else if (file.rfind("files/", 0) == 0)
            files.insert(file.substr(6));
    }
    return files;
}

// Drops everything up to and including the first '/'; a name with no '/' is returned whole,
// because npos+1 wraps to 0.
std::string without_folder(const std::string& file)
{
    return file.substr(file.find('/') + 1);
}

// A widget column names one widget, several ("Image2,Image5"), or a range
// ("Image1-Image16").
std::vector<std::string> expand_widgets(const std::string& column)
{
    // Each comma-separated item is a single name or a range. A range takes as its stem the letters
    // before the first digit of its first end, and reads both numbers from that same position, so
    // "Image1-Image3" gives Image1, Image2 and Image3. A range whose second number is lower gives
    // nothing.
    std::vector<std::string> out;
    std::istringstream items(column);
    for (std::string item; std::getline(items, item, ',');) {
        const auto dash = item.find('-');
        if (dash == std::string::npos) {
            out.push_back(item);
            continue;
        }
        const std::string first = item.substr(0, dash), last = item.substr(dash + 1);
        const auto digits = first.find_first_of("0123456789");
        const std::string stem = first.substr(0, digits);
        for (int i = std::stoi(first.substr(digits)); i <= std::stoi(last.substr(digits)); ++i)
            out.push_back(stem + std::to_string(i));
    }
    return out;
}

// "screen widget file", as layout-pictures.txt lists them.
std::set<std::string> listed_per_screen()
{
    // Rows become "screen widget file" keys, the same form the test builds from the live layouts,
    // with the file's folder dropped so the two forms match.
    std::set<std::string> listed;
    std::ifstream in(VALDRIN_ASSET_DIR "/layout-pictures.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream cols(line);
        std::string screen, widget, file;
        std::getline(cols, screen, '\t');
        std::getline(cols, widget, '\t');
        std::getline(cols, file, '\t');
        for (const std::string& one : expand_widgets(widget))
            listed.insert(screen + " " + one + " " + without_folder(file));
    }
    return listed;
}

TEST(ScreenPictures, EveryPictureALayoutNamesIsAnAsset)
{
    const auto manifest = manifest_pictures();
    const auto listed = listed_per_screen();
    ASSERT_FALSE(manifest.empty());
    int checked = 0;
    // Each screen's pictures come from its widgets' picture properties and from the window's icon
    // and pointer, which are keyed as Form.Icon and Form.MouseIcon.
    const valdrin::ScreenCatalog& catalog = valdrin::screens::game_catalog();
    EXPECT_EQ(catalog.size(), 21u) << "the game has 21 screens";
    for (const std::string_view name : catalog.names()) {
        const valdrin::ScreenDefinition* def = catalog.find(name);
        std::vector<std::pair<std::string, std::string>> named;  // widget, file
        for (const auto& w : def->widgets)
            if (!w.props.picture.empty())
                named.emplace_back(std::string(w.name), w.props.picture);
        if (!def->window.icon.empty())
            named.emplace_back("Form.Icon", std::string(def->window.icon));
        if (!def->window.mouse_icon.empty())
            named.emplace_back("Form.MouseIcon", std::string(def->window.mouse_icon));
        // Holds this screen's keys, so the reverse check can find listed rows that the layout does
        // not name.
        std::set<std::string> seen;
        for (const auto& [widget, file] : named) {
            ++checked;
            const std::string where = std::string(name) + " " + widget;
            seen.insert(where + " " + file);
            EXPECT_TRUE(manifest.count(file)) << where << " names " << file << ", which is not in the manifest";
            EXPECT_TRUE(listed.count(where + " " + file)) << where << " names " << file
                                                           << ", which layout-pictures.txt does not list";
        }
        // And the other way: a built screen shows every picture listed for it.
        const std::string prefix = std::string(name) + " ";
        for (const std::string& row : listed) {
            // The trailing space in prefix keeps one screen's name from matching another screen
            // whose name starts with it.
            if (row.starts_with(prefix)) {
                EXPECT_TRUE(seen.count(row)) << "layout-pictures.txt lists " << row << ", which the layout does not name";
            }
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
