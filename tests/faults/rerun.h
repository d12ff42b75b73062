#pragma once
// What a close run again after an interrupted one must give, with no restore in
// between: exactly the files of one undisturbed close, never a second close. A
// close stopped after its commit record is finished by the rerun (one message, the
// outcome "recovered"); any other stop is cleared away and the rerun closes as an
// undisturbed close does.

#include "tests/faults/failure_points.h"

namespace tq::faults {

// Whether the client carries the mark of a close whose commit record is whole.
bool marked_committed(const SampleClose& close);

// Runs the close again (answering as the rerun asks) and checks its messages,
// outcome and files against the undisturbed close. `leftovers` drops files a test
// harness leaves beside the client from both sides.
void expect_rerun_gives_one_close(SampleClose& close, const std::string& argument,
                                  const Undisturbed& reference,
                                  Snapshot (*leftovers)(Snapshot) = nullptr);

}  // namespace tq::faults
