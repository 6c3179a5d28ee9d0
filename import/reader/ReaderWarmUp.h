#pragma once

namespace korvane::reader {

// What a reader process will do once it is walled in.
struct ReaderNeeds {
    // Recognises text, so loads the recognition models; a preview reader renders only.
    bool recognition = true;
};

// Loads, while the process may still read the disk, what reading a client's files later needs
// from it: the PDF renderer, made to look among the system's fonts for one a page does not
// embed; every image plugin; and the recognition models when `needs` says so. The fonts
// themselves stay on the disk, read again for each document as a page uses them. A part that
// cannot be loaded is left for the job that needs it to fail as it would have.
void warmUpReader(const ReaderNeeds& needs);

}  // namespace korvane::reader
