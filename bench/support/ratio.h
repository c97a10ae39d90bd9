// Ours against a peer in one benchmark: each iteration times one run of each, back to back, so
// both see the same machine load. Reports the mean time of each in microseconds and the ratio
// ours / peer (below 1: ours is faster) as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace filters::bench {

template <class Ours, class Peer>
void OursAgainstPeer(benchmark::State& state, Ours ours, Peer peer,
                     const std::string& label = std::string()) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    double peerSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        peer();
        const auto end = Clock::now();
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursSeconds / runs * 1e6;
    state.counters["peer_us"] = peerSeconds / runs * 1e6;
    state.counters["ratio"] = peerSeconds > 0.0 ? oursSeconds / peerSeconds : 0.0;
    if (!label.empty()) state.SetLabel(label);
}

}  // namespace filters::bench
