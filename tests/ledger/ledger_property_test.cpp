// Many generated clients closed on real files: after each close every rolled account
// holds what the sound rule says it must (no amount lost, none counted twice, each in
// its own period and fiscal year), the ledger totals move by exactly the amounts that
// belong to each period, and a year-end close leaves the balance sheet at zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "ledger/adjustment_check.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

using Cents = long long;
// Rounding to whole cents lets later checks compare amounts as exact integers; 1.10 * 100 may fall
// a hair off 110 as a double, and llround brings it back.
Cents cents(double value) {
  return std::llround(value * 100);
}

enum class Kind { kBalanceSheet, kCapital, kIncome };

// One account in two forms: spec is what goes into the files, in currency units, while the other
// fields are the model the expected result is worked out from, in cents. Both must describe the
// same amounts.
struct Account {
  AccountSpec spec;
  Kind kind = Kind::kBalanceSheet;
  bool rolled = true;          // R-marked and reached through the index
  std::vector<Cents> history;  // entries 1..N+1 at [0..N]
  // Debits plus credits, where credits are already negative. Prior-period adjustments are kept
  // out, because the model places them one by one.
  Cents period_amount = 0;
};

// The account is an index into Client::accounts, not an account number, so the order of that
// vector must not change once adjustments exist.
struct Adjustment {
  std::size_t account;
  std::string date;
  Cents amount;
  int back = 0;  // periods back, as the close counts them
};

// The period is the one being closed, counted from 1 within the fiscal year, and months is how
// many periods the close moves ahead. capital_rolled decides whether whole-ledger totals can be
// checked.
struct Client {
  int periods = 12, period = 1, months = 1;
  std::string fiscal_year_end, processing_date;
  std::vector<Account> accounts;
  std::vector<Adjustment> adjustments;
  bool capital_rolled = false;
};

// Clients come from one stream of random numbers, so adding, removing or reordering a pick changes
// every client after it.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}
  // Both ends are included: pick(1, 12) takes the remainder by 12, 0 to 11, and adds 1. hi must
  // not be below lo. The C++ standard fixes the output of mt19937_64 but not that of its
  // distributions, so the plain remainder gives the same clients with every library.
  int pick(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  Client client() {
    Client c;
    c.periods = chance(50) ? 12 : 13;
    // The last period gets a quarter of the draws on top of its normal share, because the year-end
    // close takes a path of its own.
    c.period = chance(25) ? c.periods : pick(1, c.periods);
    // The advance never passes the fiscal year end: with 12 periods and period 11 it is min(3, 1)
    // = 1, and a year-end close moves ahead by exactly one period.
    c.months = c.period == c.periods ? 1 : pick(1, std::min(3, c.periods - c.period));
    // One client in ten falls in fiscal year 1999 or 2000, so that two-digit years cross the
    // century.
    const int fiscal_year = chance(10) ? 1999 + pick(0, 1) : 2021 + pick(0, 4);
    if (c.periods == 12)
      twelve_period_dates(c, fiscal_year);
    else
      thirteen_period_dates(c, fiscal_year);
    // Accounts come first, since adjustments are drawn for each account already in the client.
    accounts(c);
    adjustments(c);
    return c;
  }

 private:
  static std::string mmddyy(int month, int day, int year) {
    return two_digits(month) + two_digits(day) + two_digits(year % 100);
  }
  static int last_day(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(static_cast<unsigned>(
        year_month_day_last(std::chrono::year(year), month_day_last(std::chrono::month(month)))
            .day()));
  }

  void twelve_period_dates(Client& c, int fiscal_year) {
    const int fiscal_month = pick(1, 12);
    // 2001 is not a leap year, so a February year end is written as 0228, while the processing
    // date below uses the real last day and may be 0229.
    c.fiscal_year_end = two_digits(fiscal_month) + two_digits(last_day(2001, fiscal_month));
    // The fiscal year starts in the month after its end. With a June end, period 1 gives (6 + 0) %
    // 12 + 1 = 7 and period 12 gives (6 + 11) % 12 + 1 = 6. Months after the fiscal month lie in
    // the calendar year before, so period 1 of fiscal 2024 ends on 073123.
    const int month = (fiscal_month + c.period - 1) % 12 + 1;
    const int year = month > fiscal_month ? fiscal_year - 1 : fiscal_year;
    c.processing_date = mmddyy(month, last_day(year, month), year);
  }

  void thirteen_period_dates(Client& c, int fiscal_year) {
    static const char* kYearEnds[] = {"1231", "0630", "0930", "0331", "0131", "1130"};
    c.fiscal_year_end = kYearEnds[pick(0, 5)];
    const int fiscal_month = std::stoi(c.fiscal_year_end.substr(0, 2));
    const int fiscal_day = std::stoi(c.fiscal_year_end.substr(2, 2));
    const std::string year_end_date = c.fiscal_year_end + two_digits(fiscal_year % 100);
    // The last period ends on the year-end date itself. It is handled apart because the count
    // passed below would be 13 - 13 = 0.
    if (c.period == 13) {
      c.processing_date = year_end_date;
      return;
    }
    const auto ends = period_ends(year_end_date, fiscal_month, fiscal_day,
                                  leap_indicator(fiscal_year), 13 - c.period);
    c.processing_date = mmddyy(ends.back().month, ends.back().day, ends.back().year);
  }

  Cents amount() { return pick(-500000, 500000); }

  void accounts(Client& c) {
    // The lists follow text order, not numeric order: "40" sorts before "4000" and is balance
    // sheet, while "9" sorts after it and is income.
    static const char* kBalanceSheet[] = {"1000", "1100", "1500", "2000", "2500", "40", "3999"};
    static const char* kIncome[] = {"4000", "4100", "5000", "6000", "400A", "9"};
    auto add = [&](const std::string& number, Kind kind) {
      Account a;
      a.kind = kind;
      a.spec.number = number;
      // The loop runs to periods inclusive, giving one entry more than there are periods: 13 or
      // 14.
      for (int k = 0; k <= c.periods; ++k) a.history.push_back(amount());
      for (Cents v : a.history) a.spec.history.push_back(static_cast<double>(v) / 100);
      const Cents debits = chance(70) ? pick(0, 300000) : 0;
      const Cents credits = chance(70) ? -pick(0, 300000) : 0;
      a.spec.debits = static_cast<double>(debits) / 100;
      a.spec.credits = static_cast<double>(credits) / 100;
      a.period_amount = debits + credits;
      if (chance(8)) {
        a.spec.type_codes = "X";  // not R-marked: left alone
        a.rolled = false;
      } else if (chance(20)) {
        a.spec.type_codes = "           R";
      }
      c.accounts.push_back(a);
    };
    for (const char* number : kBalanceSheet)
      if (chance(70)) add(number, Kind::kBalanceSheet);
    if (chance(90)) add("3000", Kind::kCapital);
    for (const char* number : kIncome)
      if (chance(70)) add(number, Kind::kIncome);
    // A capital account that was drawn but not R-marked leaves the flag false, as does a chart
    // without one.
    for (const Account& a : c.accounts) {
      if (a.kind == Kind::kCapital && a.rolled) c.capital_rolled = true;
    }
  }

  std::string date_back(const Client& c) {
    const int month = std::stoi(c.processing_date.substr(0, 2));
    const int day = std::stoi(c.processing_date.substr(2, 2));
    int year = std::stoi(c.processing_date.substr(4, 2));
    year += year < 80 ? 2000 : 1900;
    if (c.periods == 12) {
      // Months are counted from year 0 so that going back crosses years by itself: January 2023 is
      // 24276, three months earlier is 24273, which gives remainder 9, October, and year 2022.
      // Negative picks give dates after the processing date, and days stop at 28 to exist in every
      // month.
      const int total = year * 12 + (month - 1) - pick(-2, 30);
      return mmddyy(total % 12 + 1, pick(1, 28), total / 12);
    }
    using namespace std::chrono;
    const sys_days processing{std::chrono::year(year) / std::chrono::month(month) /
                              std::chrono::day(day)};
    // Thirteen-period years do not follow calendar months, so the date moves by days: from 40 days
    // after the processing date to 800 before it, more than two fiscal years back.
    const year_month_day date{processing - days(pick(-40, 800))};
    return mmddyy(static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())),
                  static_cast<int>(date.year()));
  }

  void adjustments(Client& c) {
    for (std::size_t i = 0; i < c.accounts.size(); ++i) {
      // Accounts that are not rolled get no adjustments, so each generated amount belongs to an
      // account the close must update.
      if (!c.accounts[i].rolled) continue;
      const int count = pick(0, 4);
      Cents sum = 0;
      for (int e = 0; e < count; ++e) {
        const Cents a = amount();
        c.adjustments.push_back({i, date_back(c), a});
        sum += a;
        if (chance(25)) {  // a pair that nets to zero
          // The reversing entry draws its own date, so the pair adds nothing to the sum but can
          // still change the periods between the two dates.
          c.adjustments.push_back({i, date_back(c), -a});
          sum -= a;
        }
      }
      // The period adjustments field is not what decides whether entries are spread.
      c.accounts[i].spec.adjustments = chance(80) ? static_cast<double>(sum) / 100 : 0;
    }
  }

  std::mt19937_64 rng_;
};

// Position counts periods back from the one being closed, at 0. With p = 6 and n = 12, positions 0
// to 5 are the current year, 6 to 17 the previous one, and 18 onward give -2, which stands for all
// older years together.
int fiscal_year_of(int position, int p, int n) {
  if (position < p) return 0;
  if (position <= p + n - 1) return -1;
  return -2;
}

// What the sound rule keeps, per rolled account: entries 1..N+1 after the close.
std::vector<std::vector<Cents>> expected_histories(const Client& c, Cents* total) {
  const int n = c.periods, p = c.period, m = c.months;
  std::vector<std::vector<Cents>> result(c.accounts.size());
  for (std::size_t i = 0; i < c.accounts.size(); ++i) {
    const Account& a = c.accounts[i];
    for (int entry = 1; entry <= n + 1; ++entry) {
      // j is the old entry that ends up here, and values below 1 mark entries the close creates.
      // With m = 3, entries 1 to 3 give j = -2 to 0 and share the new balance, while entry 4 holds
      // old entry 1.
      const int j = entry - m;
      Cents value = j >= 1
                        ? a.history[j - 1]
                        : (a.kind == Kind::kIncome && p == 1 ? 0 : a.history[0]) + a.period_amount;
      for (const Adjustment& e : c.adjustments) {
        // An entry dated after the processing date counts as belonging to the period being closed.
        const int ek = std::max(e.back, 0);
        if (e.account == i) {
          if (a.kind == Kind::kIncome) {
            // Income balances run from the start of a fiscal year, so an amount affects its own
            // period and later ones of the same year only. With p = 6, an amount 8 periods back
            // changes positions 8, 7 and 6, and stops before position 5, where the current year
            // begins.
            if ((j >= 1 && ek >= j && fiscal_year_of(ek, p, n) == fiscal_year_of(j, p, n)) ||
                (j < 1 && fiscal_year_of(ek, p, n) == 0)) {
              value += e.amount;
            }
          } else if (j < 1 || ek >= j) {
            // Balance-sheet and capital balances never restart, so their own adjustments carry
            // through to the newest entry whatever the fiscal year.
            value += e.amount;
          }
        } else if (a.kind == Kind::kCapital && c.accounts[e.account].kind == Kind::kIncome) {
          const int year = fiscal_year_of(ek, p, n);
          // Income of a closed year enters capital at that year's end. The previous year ended p
          // periods back, hence j <= p. Older years ended at p + n or earlier, beyond the largest
          // j, which is n, so their amounts belong in every entry.
          if ((year == -1 && j <= p) || year <= -2) value += e.amount;
        }
      }
      result[i].push_back(value);
    }
  }
  *total = 0;
  // The total is taken before the capital change below, as it is the amount to be moved.
  for (std::size_t i = 0; i < c.accounts.size(); ++i) {
    if (c.accounts[i].kind != Kind::kIncome && c.accounts[i].rolled) *total += result[i][0];
  }
  // Taking the whole total out of capital makes the balance sheet sum to zero: 1000, -300 and -500
  // total 200, and capital becomes -700. Only entry 1 changes, because a year-end close advances
  // one period.
  if (c.capital_rolled && p == n) {
    for (std::size_t i = 0; i < c.accounts.size(); ++i) {
      if (c.accounts[i].kind == Kind::kCapital) result[i][0] -= *total;
    }
  }
  return result;
}

// The book total of the histories at a position: balance sheet, and income statement
// unless the position ends a fiscal year.
Cents book_total(const Client& c, const std::vector<std::vector<Cents>>& histories, int entry,
                 int position) {
  // At a fiscal year end the year's income is already inside capital, so adding the income
  // accounts would count it twice. With period 6 of 12 this holds at position 6; in a year-end
  // close it holds at position 0.
  const bool year_end = position >= 0 && (position - c.period) % c.periods == 0;
  Cents sum = 0;
  for (std::size_t i = 0; i < c.accounts.size(); ++i) {
    if (!c.accounts[i].rolled) continue;
    if (c.accounts[i].kind == Kind::kIncome && year_end) continue;
    sum += histories[i][entry - 1];
  }
  return sum;
}

void close_and_check(const Client& c, int number) {
  SCOPED_TRACE(::testing::Message() << "client " << number << ": " << c.periods << " periods, "
                                    << c.fiscal_year_end << ", closing " << c.processing_date
                                    << " (p " << c.period << ", m " << c.months << ")");
  LedgerFixture f;
  f.client(c.periods, c.processing_date, c.fiscal_year_end, c.period, c.months);
  std::vector<AccountSpec> specs;
  for (const Account& a : c.accounts) specs.push_back(a.spec);
  f.chart(specs);
  // An index entry without a record is passed over.
  Bytes index = f.file("COA.NDX");
  const Bytes empty_entry = index_record("1234", 0);
  index.insert(index.end(), empty_entry.begin(), empty_entry.end());
  f.put_file("COA.NDX", index);

  // The copy receives the back counts, which can only be worked out once the fixture has a client
  // context.
  Client run = c;
  std::vector<LineSpec> lines;
  for (Adjustment& e : run.adjustments) {
    lines.push_back(
        {"PADJ", e.date, c.accounts[e.account].spec.number, static_cast<double>(e.amount) / 100});
    // The count comes from the close's own lookup, so this test checks where amounts are placed,
    // not how a date is turned into a period.
    e.back = periods_back(f.ctx, e.date);
  }
  lines.push_back({"PADJ", "010101", "*", 1});  // never collected
  f.journal(lines);
  // The snapshot must be taken after the chart is written and before the roll, or it would show
  // nothing of what the roll changed.
  const Bytes before = f.file("GLCOA");
  f.roll();

  Cents total = 0;
  const auto expected = expected_histories(run, &total);
  std::vector<std::vector<Cents>> after(c.accounts.size()), old(c.accounts.size());
  for (std::size_t i = 0; i < c.accounts.size(); ++i) {
    // Record numbers start at 1 in chart order, while the byte offset into the snapshot uses the
    // zero-based index times the 213-byte record length.
    const auto r = static_cast<std::int32_t>(i + 1);
    const Bytes record = f.account_bytes(r);
    const auto at = static_cast<std::ptrdiff_t>(i);
    const Bytes original(before.begin() + at * 213, before.begin() + (at + 1) * 213);
    old[i] = c.accounts[i].history;
    if (!c.accounts[i].rolled) {
      EXPECT_EQ(record, original) << c.accounts[i].spec.number;
      after[i] = old[i];
      continue;
    }
    for (double v : f.history(r)) after[i].push_back(cents(v));
    EXPECT_EQ(after[i], expected[i]) << "account " << c.accounts[i].spec.number;
    // Only bytes 63 to 147 may change: 63 to 77 must end up zero, and 78 to 147 hold the history.
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + 63, original.begin()));
    EXPECT_TRUE(std::equal(record.begin() + 148, record.end(), original.begin() + 148));
    EXPECT_TRUE(
        std::all_of(record.begin() + 63, record.begin() + 78, [](auto b) { return b == 0; }));
    // The 70 history bytes have room for 14 entries of five bytes. With 12 periods only 13 are
    // used, up to byte 142, and the last five must be zero.
    if (c.periods == 12) {
      EXPECT_TRUE(
          std::all_of(record.begin() + 143, record.begin() + 148, [](auto b) { return b == 0; }));
    }
  }
  // Without a rolled capital account, income of earlier years has nowhere to go, so the ledger
  // totals cannot be expected to agree.
  if (!c.capital_rolled) return;

  // The ledger total of every entry moves by the amounts that belong to its position.
  const bool closing_year = c.period == c.periods;
  for (int entry = 1; entry <= c.periods + 1; ++entry) {
    const int position = entry - c.months;
    const Cents now = book_total(run, after, entry, position);
    if (position <= 0 && closing_year) {
      EXPECT_EQ(now, 0) << "balance sheet after the year-end close";
      continue;
    }
    Cents belonging = 0;
    for (const Adjustment& e : run.adjustments) {
      if (position < 1 || e.back >= position) belonging += e.amount;
    }
    if (position < 1) {
      for (const Account& a : run.accounts)
        if (a.rolled) belonging += a.period_amount;
    }
    // Newly made entries are compared with old entry 1, the last balance before the close. When
    // period 1 is closed, position 1 is a year end, so book_total leaves the old income out, which
    // matches the restart of income at zero.
    const int was = std::max(position, 1);
    EXPECT_EQ(now - book_total(run, old, was, was), belonging) << "entry " << entry;
  }
}

TEST(LedgerProperty, GeneratedClientsKeepEveryAmountOnceInItsPeriod) {
  // A constant seed gives the same 400 clients on every run, and the client number in the trace
  // tells which one failed.
  Generator generate(20240607);
  for (int i = 0; i < 400; ++i) close_and_check(generate.client(), i);
}

}  // namespace
}  // namespace tq::test
