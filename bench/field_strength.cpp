// SPDX-License-Identifier: GPL-3.0-or-later
// Field-strength fit: races of ten pool horses drawn at random (one race a field), and the
// win model data/field_strength.h uses fitted to them. Each runner's chance is taken as
// exp(strength) over the field's sum, strength a quadratic in the whole parts of its three
// paces and its stamina; the fit is the maximum likelihood one, by Newton's method. Prints the
// coefficients (to paste into data/field_strength.cpp), the fit's log-likelihood per race on
// races it did not see against the shipped coefficients' and a null model's, and the pool's
// strengths by percentile.
#include "data/field_strength.h"
#include "bench_cards.h"
#include "data/horse_file.h"
#include "race/race_engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
constexpr int K = StrengthTerms;
using Vec = std::array<double, K>;

struct Race {
    RaceField field;
    uint32_t seed;
    FinishingOrder order;
};

double dot(const Vec& a, const Vec& b) {
    double s = 0.0;
    for (int k = 0; k < K; ++k) {
        s += a[k] * b[k];
    }
    return s;
}

// Each runner's share of the win (a dead heat shares it).
void winShares(const FinishingOrder& order, double (&share)[RUNNER_COUNT]) {
    int winners = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        winners += order.place[i] == 1 ? 1 : 0;
    }
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        share[i] = order.place[i] == 1 ? 1.0 / winners : 0.0;
    }
}

double logLikelihood(const std::vector<Race>& races, size_t from, size_t to, const Vec& b) {
    double sum = 0.0;
    for (size_t r = from; r < to; ++r) {
        double s[RUNNER_COUNT];
        double top = -1e300;
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            s[i] = dot(strengthTerms(races[r].field[i]), b);
            top = std::max(top, s[i]);
        }
        double total = 0.0;
        for (double v : s) {
            total += std::exp(v - top);
        }
        double share[RUNNER_COUNT];
        winShares(races[r].order, share);
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            sum += share[i] * (s[i] - top - std::log(total));
        }
    }
    return sum / static_cast<double>(to - from);
}

Vec fit(const std::vector<Race>& races, size_t count) {
    Vec b{};
    for (int iteration = 0; iteration < 40; ++iteration) {
        Vec gradient{};
        double hessian[K][K] = {};
        for (size_t r = 0; r < count; ++r) {
            Vec x[RUNNER_COUNT];
            double p[RUNNER_COUNT];
            double top = -1e300;
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                x[i] = strengthTerms(races[r].field[i]);
                p[i] = dot(x[i], b);
                top = std::max(top, p[i]);
            }
            double total = 0.0;
            for (double& v : p) {
                v = std::exp(v - top);
                total += v;
            }
            double share[RUNNER_COUNT];
            winShares(races[r].order, share);
            Vec mean{};
            for (int i = 0; i < RUNNER_COUNT; ++i) {
                p[i] /= total;
                for (int a = 0; a < K; ++a) {
                    gradient[a] += (share[i] - p[i]) * x[i][a];
                    mean[a] += p[i] * x[i][a];
                    for (int c = 0; c < K; ++c) {
                        hessian[a][c] += p[i] * x[i][a] * x[i][c];
                    }
                }
            }
            for (int a = 0; a < K; ++a) {
                for (int c = 0; c < K; ++c) {
                    hessian[a][c] -= mean[a] * mean[c];
                }
            }
        }
        // A touch of ridge: the pool's attributes share one budget, so a sum of them is
        // nearly constant and would leave the system singular.
        for (int a = 0; a < K; ++a) {
            hessian[a][a] += 1e-3;
        }
        // Gaussian elimination with partial pivoting.
        Vec step = gradient;
        for (int col = 0; col < K; ++col) {
            int pivot = col;
            for (int row = col + 1; row < K; ++row) {
                if (std::fabs(hessian[row][col]) > std::fabs(hessian[pivot][col])) {
                    pivot = row;
                }
            }
            std::swap(hessian[col], hessian[pivot]);
            std::swap(step[col], step[pivot]);
            for (int row = col + 1; row < K; ++row) {
                const double f = hessian[row][col] / hessian[col][col];
                for (int c = col; c < K; ++c) {
                    hessian[row][c] -= f * hessian[col][c];
                }
                step[row] -= f * step[col];
            }
        }
        for (int row = K - 1; row >= 0; --row) {
            for (int c = row + 1; c < K; ++c) {
                step[row] -= hessian[row][c] * step[c];
            }
            step[row] /= hessian[row][row];
        }
        for (int a = 0; a < K; ++a) {
            b[a] += step[a];
        }
    }
    return b;
}
} // namespace

int main(int argc, char** argv) {
    const int fields = argc > 1 ? std::atoi(argv[1]) : 40000;
    const bench::PoolFolder pool;
    std::vector<Runner> horses;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        if (loadRunner(0, n)) {
            horses.push_back(runners[0]);
        }
    }
    std::vector<Race> races(static_cast<size_t>(fields));
    for (Race& race : races) {
        int picked[RUNNER_COUNT];
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            bool fresh = false;
            while (!fresh) {
                picked[i] = static_cast<int>(bench::nextSeed() % horses.size());
                fresh = std::find(picked, picked + i, picked[i]) == picked + i;
            }
            race.field[i] = horses[static_cast<size_t>(picked[i])];
        }
        race.seed = bench::nextSeed();
    }
    const auto start = bench::Clock::now();
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < races.size(); i = next++) {
                races[i].order = runWholeRace(races[i].field, races[i].seed);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    const size_t training = races.size() * 3 / 4;
    const Vec b = fit(races, training);
    std::printf("%d races of ten pool horses drawn at random (%.1f s); fitted on %zu:\n", fields,
                bench::millisSince(start) / 1000.0, training);
    std::printf("  coefficients:");
    for (double v : b) {
        std::printf(" %.6g", v);
    }
    std::printf("\n");
    Vec shipped;
    std::copy(StrengthCoefficients, StrengthCoefficients + K, shipped.begin());
    std::printf("  log-likelihood of a race's winner on the other %zu races: fitted %.4f, "
                "shipped %.4f, every runner alike %.4f\n",
                races.size() - training, logLikelihood(races, training, races.size(), b),
                logLikelihood(races, training, races.size(), shipped), std::log(0.1));
    std::vector<double> strengths;
    for (const Runner& h : horses) {
        strengths.push_back(runnerStrength(h));
    }
    std::sort(strengths.begin(), strengths.end());
    std::printf("  the pool's strengths (shipped):");
    for (double q : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
        std::printf(" %.0f%% %.2f", 100 * q,
                    strengths[static_cast<size_t>(q * static_cast<double>(strengths.size() - 1))]);
    }
    std::printf("\n");
    return 0;
}
