// The receivables step ("FindCustomerRecords"): for a client without the separate
// receivables program, makes sure the invoice file exists. It reads and writes no
// invoice record, and a failure anywhere in it ends the step quietly.
#include "close/receivables.h"

#include <string>
#include <string_view>

namespace tq {

namespace {

constexpr std::string_view kReceivablesLabel = "FindCustomerRecords";
constexpr std::string_view kNoReceivablesFilesLabel = "NO-ar-files";
constexpr const char* kReceivablesProgram = "RECVIX.EXE";  // in the current directory
constexpr int kInvoiceRecordLength = 191;

// The two slots the step takes for itself; closed on every way out.
struct StepSlots {
  FileSlots& file_slots;
  int probe = 0, invoice = 0;
  ~StepSlots() {
    if (invoice != 0) file_slots.close(invoice);
    if (probe != 0) file_slots.close(probe);
  }
};

// Present when it exists and is longer than 0 bytes. Looking creates nothing: a
// missing program is simply absent; one held by another program fails (70).
bool receivables_program_present(StepSlots& own) {
  const int slot = own.file_slots.free_slot();
  try {
    own.file_slots.open(slot, kReceivablesProgram, 1, Access::kRead, Share::kExclusive,
                        Creation::kOpenExisting);
  } catch (const Failure& failure) {
    if (failure.code() == code::kFileNotFound) return false;
    throw;
  }
  own.probe = slot;
  return own.file_slots.size(slot) > 0;
}

// Read and write, or read only when writing is refused; created empty when missing.
void open_invoice_file(CloseContext& ctx, StepSlots& own) {
  const std::string path = ctx.client_file("\\arinvi.fil");
  ctx.current_file_name = path;
  const int slot = own.file_slots.free_slot();
  try {
    own.file_slots.open(slot, path, kInvoiceRecordLength);
  } catch (const Failure& failure) {
    if (failure.code() != code::kPermissionDenied || failure.held()) throw;
    own.file_slots.open(slot, path, kInvoiceRecordLength, Access::kRead, Share::kExclusive);
  }
  own.invoice = slot;
}

}  // namespace

void receivables_step(CloseContext& ctx) {
  ctx.trace(kReceivablesLabel);
  try {
    StepSlots own{ctx.slots()};
    if (receivables_program_present(own)) return;
    open_invoice_file(ctx, own);
  } catch (const Failure&) {
    ctx.trace(kNoReceivablesFilesLabel);  // the close goes on to its final message
  }
}

}  // namespace tq
