#pragma once

namespace korvane::reader {

// What a reader process will do once it is walled in.
struct ReaderNeeds {
    // Recognises text, so loads the recognition models; a preview reader renders only.
    bool recognition = true;
};

// Loads, while the process may still read the disk, what reading a client's files later needs
// from it: the PDF renderer with its list of the system's fonts (which it makes the first time a
// page uses a font the PDF does not embed, and keeps while a document is open, so one is kept
// open for the life of the process), every image plugin, and the recognition models when
// `needs` says so. A part that cannot be loaded is left for the job that needs it to fail as it
// would have.
void warmUpReader(const ReaderNeeds& needs);

}  // namespace korvane::reader
