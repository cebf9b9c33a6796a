/*
 * Gathers the output of the add functions into one list, then packs that list into archive bytes.
 */
#include "pictures/pictures.h"

#include "screen/pcx.h"

namespace kelpo::pictures {

PictureList drawAllPictures() {
    PictureList list;
    addPlayScreen(list);
    addPanel(list);
    addBottomBand(list);
    addSmallPictures(list);
    addAnalysisScreen(list);
    addDatabaseScreen(list);
    addResultPanels(list);
    addHelpPopup(list);
    addHelpPages(list);
    return list;
}

std::vector<uint8_t> buildArchive(const PictureList& pictures, std::string* error) {
    std::vector<NamedPicture> named;
    named.reserve(pictures.size());
    for (const DrawnPicture& p : pictures) named.push_back({p.name, p.pcx});
    std::vector<uint8_t> bytes;
    // Clearing makes an empty vector the sign of failure, whatever the builder left; main tests
    // only that before printing the reason.
    if (!buildPictureArchive(named, bytes, error)) bytes.clear();
    return bytes;
}

}  // namespace kelpo::pictures
