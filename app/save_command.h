#pragma once

namespace vemra {

// `vemra save ...`: argv holds the arguments after "save" (argv[0] is "decode" or
// "encode"), argc their count.
//   decode TEXT|-   prints the record as JSON (all fields); exit 1 with the
//                   "DEC ERROR: ..." line on standard error when it does not decode
//   encode          reads that JSON on standard input, prints the save text; exit 2
//                   with a message naming the field when one is missing or mistyped
// Usage errors exit 2.
int RunSaveCommand(int argc, char** argv);

}  // namespace vemra
