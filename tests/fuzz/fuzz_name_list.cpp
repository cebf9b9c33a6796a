// The name dialog's list: typed texts as patterns and prefixes over names of every shape (long,
// non-ASCII, control bytes), a real folder of thousands of odd names, the opening names and
// the database tables on arbitrary bytes. The list must stay within its block, sorted, and hold
// only entries that match.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "archive/game_database.h"
#include "archive/name_list.h"

namespace {

using namespace kelpo;

// Made once: 3000 files and some folders whose names are long, accented or odd.
// Kept past the exit handlers, which remove the folder.
char folderPath[32];

const std::string& oddFolder() {
    static const std::string path = [] {
        char t[] = "/tmp/k5fuzzXXXXXX";
        std::string p = mkdtemp(t);
        p += '/';
        for (int i = 0; i < 3000; ++i) {
            std::string name = "g" + std::to_string(i);
            if (i % 7 == 0) name += std::string(40 + i % 200, 'x');
            if (i % 11 == 0) name += "\xC3\xA0\xE2\x82\xAC";
            if (i % 13 == 0) name += " con spazi";
            if (i % 3 == 0) name += ".PCX";
            if (i % 5 == 0) name += ".txt";
            if (i % 17 == 0) name = "." + name;
            std::ofstream(p + name) << "x";
        }
        for (int i = 0; i < 20; ++i) std::filesystem::create_directory(p + "d" + std::to_string(i));
        std::snprintf(folderPath, sizeof folderPath, "%s", p.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folderPath, ec);
        });
        return p;
    }();
    return path;
}

void checkList(const NameList& list, std::string_view prefix, bool prefixed) {
    if (list.count() * list.entrySize() > NAME_LIST_BYTES) std::abort();
    for (int i = 0; i < list.count(); ++i) {
        const std::string_view e = list.entry(i);
        if (e.size() != std::size_t(list.entrySize() - 1)) std::abort();
        if (prefixed && !startsWithNoCase(e, prefix)) std::abort();
        if (i > 0) {
            const std::string_view p = list.entry(i - 1);
            for (std::size_t k = 0; k < e.size(); ++k) {
                if (uint8_t(p[k]) < uint8_t(e[k])) break;
                if (uint8_t(p[k]) > uint8_t(e[k])) std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the typed text, the rest names and file bytes.
    const std::size_t cut = input.find('\n');
    std::string typed(input.substr(0, std::min<std::size_t>(cut, 35)));
    for (char& c : typed)
        if (c == 0) c = ' ';
    const std::string_view rest = cut == std::string_view::npos ? "" : input.substr(cut + 1);

    static NameList list;
    if (!list.allocate()) return 0;

    for (bool pictures : {false, true}) {
        const std::string pattern = searchPattern(typed, pictures);
        const std::string_view filePattern =
            std::string_view(pattern).substr(directoryPart(pattern).size());
        list.reset(36, 3000);
        std::size_t at = 0;
        while (at <= rest.size() && !list.full()) {
            std::size_t end = rest.find('\n', at);
            if (end == std::string_view::npos) end = rest.size();
            const std::string_view name = rest.substr(at, end - at);
            const bool added = offerDirectoryEntry(list, filePattern, name, name.size() % 2);
            if (added && !matchDosPattern(filePattern, name)) std::abort();
            at = end + 1;
        }
        list.sort();
        checkList(list, "", false);

        // The folder itself, searched with the typed name under it.
        if (typed.find('/') == std::string::npos && typed.find('\\') == std::string::npos) {
            list.reset(36, 3000);
            listDirectory(list, oddFolder() + searchPattern(typed, pictures));
            list.sort();
            checkList(list, "", false);
        }
    }

    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(rest.data()),
                                         rest.size());
    list.reset(51, NAME_LIST_BYTES);
    listOpeningNames(list, bytes, typed);
    list.sort();
    checkList(list, typed, true);

    const DatabaseImage db(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    list.reset(30, NAME_LIST_BYTES);
    listTournaments(list, db, typed);
    if (list.count() > DB_TOURNAMENTS) std::abort();
    checkList(list, typed.substr(0, 29), true);
    list.reset(20, 2000);
    listPlayers(list, db, typed);
    list.sort();
    checkList(list, typed.substr(0, 19), true);
    return 0;
}
