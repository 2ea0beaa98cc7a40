#!/bin/sh
# Writes cmake/UnitySources.txt anew: every tracked source of the libraries,
# the host and the tests joins the unity batches. Run it once new sources'
# local names are unique within their folders (the build then tells).
set -e
cd "$(dirname "$0")/.."
git ls-files 'src/*.cpp' 'app/*.cpp' 'tests/*.cpp' | LC_ALL=C sort > cmake/UnitySources.txt
