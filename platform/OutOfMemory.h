#pragma once

#include <QString>
#include <exception>

// When memory runs out, the program says so in its own words, never with the
// library's name for the failure ("std::bad_alloc").

// "Não há memória suficiente.": the reason, a sentence, after what failed.
QString outOfMemorySentence();

// Whether `error` is an allocation that failed: std::bad_alloc, or a
// container asked to grow beyond what it can hold (std::length_error).
bool isOutOfMemory(const std::exception& error);

// What an exception says to a user: an Error its message, memory that ran
// out outOfMemorySentence(), any other exception its own text.
QString exceptionText(const std::exception& error);
// The same for whatever was caught (catch (...)): "Erro desconhecido." for
// something thrown that is no exception class.
QString exceptionText(const std::exception_ptr& error);

// From now on, a process whose memory runs out where nothing may be thrown
// (a library's function declared not to throw that allocates, as Qt's hash
// tables do when they grow, or a thread that lets the failure go) ends with
// `line` (UTF-8, its own line) on the standard error and exit status 1,
// instead of an abort that names the library's failure; what the process had
// written to its standard output is flushed first. Any other end by
// std::terminate stays as it was. `line` must live as long as the process.
void endOnUncaughtOutOfMemory(const char* line);

// Ends the process as memory that ran out where nothing may be thrown ends
// it: the line set by endOnUncaughtOutOfMemory, exit status 1. Returns when
// no line was set. Allocates nothing.
void endForMemoryThatRanOut() noexcept;
