// The WTHOR importer on any three files: the bytes are cut into a players file, a tournaments
// file and a games file at two points taken from the first bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "archive/game_database.h"
#include "archive/wthor_import.h"
#include "board/tables.h"

using namespace kelpo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = buildAllTables("/nonexistent") == 1;
    if (!tables) std::abort();
    if (size < 4) return 0;
    const size_t rest = size - 4;
    size_t a = (size_t(data[0]) | size_t(data[1]) << 8) % (rest + 1);
    size_t b = (size_t(data[2]) | size_t(data[3]) << 8) % (rest + 1);
    if (a > b) std::swap(a, b);
    const uint8_t* body = data + 4;
    WthorFile jou{"jou", std::vector<uint8_t>(body, body + a)};
    WthorFile trn{"trn", std::vector<uint8_t>(body + a, body + b)};
    std::vector<WthorFile> games{{"wtb", std::vector<uint8_t>(body + b, body + rest)}};
    std::vector<uint8_t> out;
    const ImportResult r = importWthor(jou, trn, games, out);
    if (r.ok) {
        // What it writes is a database the browser opens.
        GameDatabase db;
        db.open(std::move(out));
        if (db.image().gameCount() != r.games) std::abort();
    } else if (r.error.empty()) {
        std::abort();
    }
    return 0;
}
