#pragma once
// Large values written off the main thread (the player's record with its pictures). One writer
// thread runs one job at a time; a job posted while another waits takes its place (it holds newer
// values), so at most one write runs and one waits. The thread starts with the first job and
// ends when the store closes (Stop), so no thread crosses a close.
//
// The stored settings wait for the jobs before they read or change a key a job writes, and before
// they close, so the main thread always reads back what it last asked to write. Post, Wait and
// TakeOutcomes belong to the main thread.
#include <functional>
#include <string>
#include <vector>

namespace WriteBehind {
struct Job {
    // The keys of the stored settings the job writes.
    std::vector<std::string> keys;
    // Runs on the writer thread: empty when everything was written, else why not. It logs nothing
    // (the log is the main thread's); the outcome says it.
    std::function<std::string()> run;
};

void Post(Job job);
// Returns once no job waits or runs.
void Wait();
// Waits, then ends the writer thread (the next Post starts it again).
void Stop();
// True while a waiting or running job writes `key`.
bool Writes(const std::string& key);
bool Idle();
// What each job that ran said, oldest first, since the last call. A replaced job says nothing.
std::vector<std::string> TakeOutcomes();
// True on the writer thread.
bool OnWriterThread();
// Jobs replaced before they ran, since the process started.
int Replaced();
}  // namespace WriteBehind
