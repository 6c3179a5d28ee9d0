#pragma once

#include <exception>

#include <QString>

#include "import/reader/ReaderProtocol.h"

namespace korvane {
class AppFailure;
class RecognitionError;
}  // namespace korvane

// How a job's failure crosses from a reader to the import: the reader names its kind, and the
// import words the message from the table here. The reader's side only classifies what it threw;
// the import's side trusts nothing it is told beyond the kind and a number it can check.
namespace korvane::reader {

// Reader side: the kind of a message the reading of `job` threw; `unreadable` for a message
// that is not in the table.
Failure failureOf(const AppFailure& failure, const Job& job);
Failure failureOf(const RecognitionError& error);

// Import side: what to throw for a reader's failure of `job` on the file `fileName`. A kind it
// does not know, or a number outside what that job could give, is a file it cannot read.
std::exception_ptr thrownFor(const Failure& failure, const Job& job, const QString& fileName);

// The message for a file whose reader died, passed a limit or answered garbage.
QString unreadableFileMessage(const QString& fileName);
// The message for a file whose reader the system killed because memory ran out.
QString outOfMemoryMessage(const QString& fileName);

}  // namespace korvane::reader
