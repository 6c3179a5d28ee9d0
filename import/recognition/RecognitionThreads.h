#pragma once

namespace korvane {

// Tesseract's OpenMP runtime reads OMP_THREAD_LIMIT once, before main; without it a page is
// recognised on a thread per processor, which costs more processor time for no gain in wall
// time. A program that recognises in its own process calls this first thing in main: it starts
// the program again, with the same arguments and OMP_THREAD_LIMIT=1, when the variable is
// unset, and returns at once when it is set. When the program cannot be started again it says
// why and exits with status 1.
void restartWithOneRecognitionThread(char** argv);

}  // namespace korvane
