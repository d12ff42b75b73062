// The check control reset and the copy of the client directory into "prior".
#include <gtest/gtest.h>

#include <filesystem>

#include "context/data_files.h"
#include "ledger/ledger_close.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

// Copying by length keeps zero bytes, which the expected check control needs at its start.
Bytes text_bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

struct PriorFixture : LedgerFixture {
  PriorFixture() {
    client(12, "063023", "1231", 6);
    // Upper case marks the 12 bytes the reset replaces and lower case the 12 it must keep, so a
    // shifted boundary shows at once.
    put_file("CHECK.CTL", text_bytes("ABCDEFGHIJKLmnopqrstuvwx"));
    put_file("note1.txt", text_bytes("note"));
    put_file(".hidden", text_bytes("hidden"));
    dir.mkdir("ABC/sub");
    put_file("sub/inner", text_bytes("inner"));
    // These older files show that the backup does not simply empty the directory: cold must go,
    // nfile must stay, and files with a current namesake must be overwritten.
    put_file("prior/GLCOA", text_bytes("last period's chart"));
    put_file("prior/cold", text_bytes("old c file"));
    put_file("prior/nfile", text_bytes("kept"));
    put_file("prior/note1.txt", text_bytes("old note"));
    journal({});
    open_data_files(ctx, BalanceCheck::kRefuse);  // as the driver leaves them
  }
};

TEST(PriorBackup, ResetsCheckControlAndCopiesThePlainFiles) {
  PriorFixture f;
  reset_check_control_and_back_up(f.ctx);

  // Four zero bytes and eight spaces replace the first 12 characters. The backup must hold the
  // same bytes, which proves the reset happens before the copy.
  Bytes check = text_bytes(std::string(4, '\0') + "        " + "mnopqrstuvwx");
  EXPECT_EQ(f.file("CHECK.CTL"), check);
  EXPECT_EQ(f.file("prior/CHECK.CTL"), check);
  EXPECT_EQ(f.file("prior/note1.txt"), text_bytes("note"));
  EXPECT_EQ(f.file("prior/GLTRAN.CTL"), f.file("GLTRAN.CTL"));
  EXPECT_TRUE(f.exists("prior/GLCOA"));
  EXPECT_EQ(f.file("prior/GLCOA").size(), 0u);  // copied anew from the (empty) chart
  EXPECT_FALSE(f.exists("prior/cold"));
  EXPECT_EQ(f.file("prior/nfile"), text_bytes("kept"));
  EXPECT_FALSE(f.exists("prior/.hidden"));
  EXPECT_FALSE(f.exists("prior/sub"));

  EXPECT_EQ(f.lib.trace_label, "Open_files");  // the data files are open again
  EXPECT_TRUE(f.ctx.is_open(3));
  EXPECT_TRUE(f.ctx.is_open(6));
  EXPECT_EQ(f.ctx.trap_mode(), TrapMode::kArmed);
}

// The prior directory is removed first, so finding none afterwards proves that the call did not
// create it. The check control is still rewritten in demo mode.
TEST(PriorBackup, DemoModeResetsCheckControlOnlyAndLeavesTheTrapOff) {
  PriorFixture f;
  f.lib.demo_mode = true;
  std::filesystem::remove_all(f.dir.at("ABC/prior"));
  reset_check_control_and_back_up(f.ctx);
  EXPECT_EQ(f.file("CHECK.CTL"), text_bytes(std::string(4, '\0') + "        mnopqrstuvwx"));
  EXPECT_FALSE(f.exists("prior"));
  EXPECT_TRUE(f.ctx.is_open(5));
  EXPECT_EQ(f.ctx.trap_mode(), TrapMode::kOff);
}

// GLTRAN appears in the client directory but not in the backup because it is created only when the
// data files are opened after the copy. CHECK.CTL is created before the copy and is therefore
// included.
TEST(PriorBackup, AnEmptyClientDirectoryCopiesNothing) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  reset_check_control_and_back_up(f.ctx);  // creates CHECK.CTL, then the data files
  EXPECT_TRUE(f.exists("prior/CHECK.CTL"));
  EXPECT_FALSE(f.exists("prior/GLTRAN"));
  EXPECT_TRUE(f.exists("GLTRAN"));
}

}  // namespace
}  // namespace tq::test
