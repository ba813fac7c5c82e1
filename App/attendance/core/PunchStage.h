#pragma once

#include <functional>

// The points of a terminal read or a record-file import at which the program may die, for the
// tests that stop a read there and kill the process (a seam; nothing is called in the programs).
namespace PunchStage {

enum class Point {
    Fetching,  // the terminal is delivering its records (after the first)
    Keeping,   // the read's file in records/pending/ is named (empty); its rows are not yet in it
    GivenBack, // the read is kept in its file and the terminal given back (its read mark moved)
    Writing,   // half of the rows are in the open transaction
    Committed, // the rows are committed; the read's file is not yet removed
    KeptAside, // the rows' file holds only its kept-aside rows; a read's file is not yet moved to records/
};

// Called on the thread that reaches the point; an empty hook (the default) does nothing.
void setHook(std::function<void(Point)> hook);
void reach(Point point);

const char *name(Point point);

} // namespace PunchStage
