// The random run over the shop's books, longer than the suite's, for a developer to run before a
// release:
//
//   books_model_run [--seed N] [--steps M] [--run-length L] [--without KINDS] [--matched-returns]
//
// plays M steps (default 100000) as runs of L steps (default 400), each from a fresh copy of a
// shop made once by the real first run, the runs seeded N, N + 1, … (default N = 1). Each run's
// progress is shown; at the end, the steps played per second. The first failing run is cut down to
// its shortest sequence, printed as a user's steps and as code for the table of found sequences in
// tests/books_model/books_model_test.cpp; the exit code is 1 then. --without leaves kinds of step out
// of the runs (a comma list of empties, returns, staff, orders, costs, books, receipts, cards, kits,
// kit-returns, stock-docs, checkout, goods-codes, cell-values, clearing, new-customer, levels: see
// RunMix), to look
// past a known fault. --returns-of-cleared lets returns be of sales 清理单据纪录 took.
// --matched-returns plays returns of sale lines (of several sales, beyond the latest, terms changed since
// their sales) by the model's matched-return rule and checks that a sale and everything brought back from it
// net to nothing. The folders are made below TMPDIR, or on /dev/shm when it is not set.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../tests/books_model/model/books_run.h"
#include "../../tests/books_model/model/books_shop.h"
#include "runtime/text/gbk.h"

namespace {

long long ArgumentOr(int argc, char** argv, const char* name, long long fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoll(argv[i + 1]);
  return fallback;
}

std::string TextArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return {};
}

bool Switch(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

// Whether the comma list `kinds` names `kind` as a word of its own ("kit-returns" is not "returns").
bool Names(const std::string& kinds, const std::string& kind) {
  return ("," + kinds + ",").find("," + kind + ",") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const long long first_seed = ArgumentOr(argc, argv, "--seed", 1);
  const long long steps = ArgumentOr(argc, argv, "--steps", 100000);
  const long long run_length = ArgumentOr(argc, argv, "--run-length", 400);
  const std::string without = TextArgument(argc, argv, "--without");
  const books_model::RunMix mix{.empties = !Names(without, "empties"),
                                .returns = !Names(without, "returns"),
                                .staff = !Names(without, "staff"),
                                .orders = !Names(without, "orders"),
                                .costs = !Names(without, "costs"),
                                .books = !Names(without, "books"),
                                .receipts = !Names(without, "receipts"),
                                .cards = !Names(without, "cards"),
                                .kits = !Names(without, "kits"),
                                .kit_returns = !Names(without, "kit-returns"),
                                .matched_returns = Switch(argc, argv, "--matched-returns"),
                                .stock_docs = !Names(without, "stock-docs"),
                                .checkout = !Names(without, "checkout"),
                                .goods_codes = !Names(without, "goods-codes"),
                                .cell_values = !Names(without, "cell-values"),
                                .clearing = !Names(without, "clearing"),
                                .returns_of_cleared = Switch(argc, argv, "--returns-of-cleared"),
                                .new_customer = !Names(without, "new-customer"),
                                .levels = !Names(without, "levels")};
  if (steps < 1 || run_length < 1) {
    std::fprintf(stderr,
                 "usage: books_model_run [--seed N] [--steps M] [--run-length L] [--without KINDS] "
                 "[--matched-returns]\n");
    return 2;
  }
  // The shop and its working copy on a memory file system where there is one (a TMPDIR given
  // stands): each posting copies its backups and commits through journals and renames, and on a
  // disk that file system work took most of the run's time (12 steps a second against 30).
  if (std::getenv("TMPDIR") == nullptr && access("/dev/shm", W_OK | X_OK) == 0)
    setenv("TMPDIR", "/dev/shm", 1);
  books_model::BooksBench bench([](const std::string& folder) {
    const std::string failed = books_model::MakeShop(folder);
    if (!failed.empty()) std::fprintf(stderr, "the shop was not made: %s\n", rt::GbkToUtf8(failed).c_str());
    return failed.empty();
  });
  if (!bench.Ready()) return 2;
  bench.matched_returns = mix.matched_returns;
  const auto start = std::chrono::steady_clock::now();
  long long played = 0;
  for (long long seed = first_seed; played < steps; ++seed) {
    const int length = static_cast<int>(std::min(run_length, steps - played));
    const books_model::OpList ops = books_model::GenerateOps(static_cast<std::uint64_t>(seed), length, mix);
    const std::optional<books_model::RunFailure> failure = bench.Play(ops);
    if (failure) {
      std::printf("seed %lld: %s after step %d: %s\nshortening...\n", seed,
                  rt::GbkToUtf8(failure->check).c_str(), failure->step + 1,
                  rt::GbkToUtf8(failure->detail).c_str());
      std::fflush(stdout);
      const books_model::OpList shortest = bench.Shortest(ops, *failure);
      const std::optional<books_model::RunFailure> again = bench.Play(shortest);
      if (again)
        std::printf("%s: %s\n", rt::GbkToUtf8(again->check).c_str(), rt::GbkToUtf8(again->detail).c_str());
      std::printf("shortest sequence (seed %lld):\n%sas code:\n%s", seed,
                  rt::GbkToUtf8(books_model::DescribeSteps(shortest)).c_str(),
                  books_model::StepsAsCode(shortest).c_str());
      return 1;
    }
    played += static_cast<long long>(ops.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seed %lld: %zu steps hold; %lld of %lld played, %.1f s\n", seed, ops.size(), played, steps,
                seconds);
    std::fflush(stdout);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld steps in %.1f s: %.1f steps per second\n", played, seconds, played / seconds);
  return 0;
}
