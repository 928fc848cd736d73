#pragma once
// The icon pictures the painter draws for "icon-<name>" sprites, and the names the game gives
// them. The pictures are plain shapes; which name shows which picture is data the game hands
// over at start (an engine service), so the engine knows no names of the game.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class IconTable {
public:
    IconTable();
    // A copy is another table: it gets its own id.
    IconTable(const IconTable& other);
    IconTable& operator=(const IconTable& other);

    // Every picture by its shape name; a picture's number is its place in the list, from 1.
    static const std::vector<std::string_view>& Pictures();
    // The number of a picture, 0 when there is none of that name.
    static int PictureNumber(std::string_view picture);

    // Lets `name` show `picture`; false, naming nothing, when there is no such picture.
    bool Add(const std::string& name, std::string_view picture);
    // The picture number a name shows, 0 for a name never given.
    int Number(std::string_view name) const;
    bool Has(std::string_view name) const { return Number(name) != 0; }
    // Every name given, in order.
    std::vector<std::string> Names() const;
    // Unique for the process: tells a painter that the names it has looked up changed.
    std::uint64_t id() const { return id_; }

private:
    std::map<std::string, int, std::less<>> names_;
    std::uint64_t id_;
};

}  // namespace eng
