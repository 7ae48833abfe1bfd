// The record of photo decodes: how many ended in each way, for the `state` report.
#include "win16/runtime.h"

namespace win16 {

namespace {

DecodeCounts counts;

}  // namespace

void decode_ended(DecodeOutcome outcome) {
    switch (outcome) {
        case DecodeOutcome::decoded: ++counts.decoded; break;
        case DecodeOutcome::failed: ++counts.failed; break;
        case DecodeOutcome::aborted: ++counts.aborted; break;
    }
}

DecodeCounts decode_counts() { return counts; }

}  // namespace win16
