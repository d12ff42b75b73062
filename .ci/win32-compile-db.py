#!/usr/bin/env python3
"""The compile database of the MinGW-w64 cross build, made fit for clang-tidy.

  win32-compile-db.py MINGW_BUILD_DIR OUTPUT_DIR

Reads MINGW_BUILD_DIR/compile_commands.json (the Makefile generator puts the
include options of the Windows target into response files, "@file") and writes
OUTPUT_DIR/compile_commands.json with every command spelled out for clang: the
response files expanded, the i686-w64-mingw32 target, and the cross compiler's
own header search path (its C++ library and the MinGW-w64 headers) in place of
the build machine's. GCC's private headers (intrinsics, limits) give way to
clang's own, from clang-tidy's resource directory.
"""
import glob
import json
import os
import shlex
import subprocess
import sys

TARGET = "i686-w64-mingw32"


def expand_response_files(args, directory):
    expanded = []
    for arg in args:
        if arg.startswith("@"):
            path = os.path.join(directory, arg[1:])
            with open(path, encoding="utf-8") as f:
                expanded.extend(expand_response_files(shlex.split(f.read()), directory))
        else:
            expanded.append(arg)
    return expanded


def compiler_search_path(compiler):
    """The <...> search list of the cross compiler for C++, in its order."""
    result = subprocess.run([compiler, "-xc++", "-std=c++20", "-E", "-v", "-"], input="",
                            capture_output=True, text=True, check=True)
    lines = result.stderr.splitlines()
    start = lines.index("#include <...> search starts here:") + 1
    end = lines.index("End of search list.")
    return [os.path.normpath(line.strip()) for line in lines[start:end]]


def clang_builtin_headers():
    found = sorted(glob.glob("/usr/lib/llvm-14/lib/clang/*/include"))
    if not found:
        sys.exit("win32-compile-db: clang's builtin headers (libclang-common-14-dev) are missing")
    return found[-1]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, output = sys.argv[1], sys.argv[2]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    if not entries:
        sys.exit("win32-compile-db: the cross build's compile database is empty")

    compiler = shlex.split(entries[0]["command"])[0]
    # GCC's own headers (its intrinsics and fixed headers) are the ones clang
    # replaces with its builtin headers.
    search = []
    for directory in compiler_search_path(compiler):
        leaf = os.path.basename(directory)
        if leaf in ("include", "include-fixed") and "/lib/gcc/" in directory:
            continue
        search.append(directory)
    system = ["-nostdinc", "-isystem", clang_builtin_headers()]
    for directory in search:
        system += ["-isystem", directory]

    spelled_out = []
    for entry in entries:
        args = expand_response_files(shlex.split(entry["command"]), entry["directory"])
        spelled_out.append({
            "directory": entry["directory"],
            "file": entry["file"],
            # After the build's own options: its -isystem directories come first,
            # as they do for the cross compiler.
            "arguments": ["clang++", "--target=" + TARGET] + args[1:] + system,
        })
    os.makedirs(output, exist_ok=True)
    with open(os.path.join(output, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(spelled_out, f, indent=1)


if __name__ == "__main__":
    main()
