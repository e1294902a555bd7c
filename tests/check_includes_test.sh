#!/usr/bin/env bash
# scripts/check_includes on a copy of the source tree: the tree as it is
# passes, and each rule fails on a copy doctored to break it, naming the place.
# Usage: check_includes_test.sh CASE QT_HEADERS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case_name=$1 qt=$2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
(cd "$root" && find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' -o -name CMakeLists.txt \) -print0 |
    tar -cf - --null -T -) | tar -C "$copy" -xf -

check() { "$root/scripts/check_includes" --qt-headers "$qt" "$@" "$copy"; }
# Adds a line after the first line of a file in the copy.
doctor() { sed -i "1a $2" "$copy/$1"; }
# The check fails and its report names the place and the rule.
expect_failure() {
    local report
    if report=$(check "${@:3}" 2>&1); then
        echo "FAIL: the check passed; expected: $1 ... $2" >&2
        exit 1
    fi
    if ! grep -qF "$1:2: " <<<"$report" || ! grep -qF "$2" <<<"$report"; then
        printf 'FAIL: expected a report on %s:2 with "%s"; got:\n%s\n' "$1" "$2" "$report" >&2
        exit 1
    fi
}
expect_not_reported() {
    local report
    report=$(check "${@:2}" 2>&1) || true
    if grep -qF "$1:" <<<"$report"; then
        printf 'FAIL: expected no report on %s; got:\n%s\n' "$1" "$report" >&2
        exit 1
    fi
}
expect_pass() {
    local report
    if ! report=$(check "$@" 2>&1); then
        printf 'FAIL: expected the check to pass; got:\n%s\n' "$report" >&2
        exit 1
    fi
}

case $case_name in
TreePasses)
    expect_pass ;;
QuotedUpwardInclude)
    doctor src/image/hex_import.cpp '#include "link/link.h"'
    expect_failure src/image/hex_import.cpp 'image must not include "link/link.h"' ;;
AngleUpwardInclude)
    doctor src/link/link.h '#include <operations/command_frame.h>'
    expect_failure src/link/link.h 'link must not include <operations/command_frame.h>' ;;
HeaderNotNamedByFolder)
    doctor src/image/hex_import.cpp '#include "image_model.h"'
    expect_failure src/image/hex_import.cpp '"image_model.h" is not named as "folder/file.h"' ;;
LogicIncludesWidgetHeader)
    doctor src/image/hex_export.cpp '#include "image/buffer_view.h"'
    expect_failure src/image/hex_export.cpp 'logic code must not include the widget header "image/buffer_view.h"' ;;
LogicHeaderIncludesWidgetHeader)
    doctor src/production/serial_step.h '#include "image/hex_edit.h"'
    expect_failure src/production/serial_step.h 'must not include the widget header "image/hex_edit.h"' ;;
LogicIncludesQtWidgets)
    doctor src/operations/write_plan.cpp '#include <QDialog>'
    expect_failure src/operations/write_plan.cpp 'logic code must not include the widget header <QDialog>' ;;
LogicIncludesHeaderThatIncludesWidgets)
    # A header of no file of its own becomes a widget header by what it includes.
    doctor src/image/image_texts.h '#include <QLabel>'
    doctor src/image/hex_import.cpp '#include "image/image_texts.h"'
    expect_failure src/image/hex_import.cpp 'the widget header "image/image_texts.h" (includes <QLabel>)' ;;
TestIncludesHigherLayer)
    doctor tests/link/link_test.cpp '#include "operations/command_frame.h"'
    expect_failure tests/link/link_test.cpp 'link must not include "operations/command_frame.h"' ;;
TestIncludesHigherLayerWithAngles)
    doctor tests/image/image_model_test.cpp '#include <app/settings.h>'
    expect_failure tests/image/image_model_test.cpp 'image must not include <app/settings.h>' ;;
LogicTestIncludesWidgetHeader)
    doctor tests/image/hex_export_test.cpp '#include "image/buffer_view.h"'
    expect_failure tests/image/hex_export_test.cpp 'logic code must not include the widget header "image/buffer_view.h"' ;;
LogicTestIncludesWindowFixture)
    doctor tests/production/counters_test.cpp '#include "support/window_fixture.h"'
    expect_failure tests/production/counters_test.cpp 'the widget header "support/window_fixture.h" (includes app/main_window.h)' ;;
TestSupportIncludesWidgets)
    # The support is built into core_tests too.
    doctor tests/support/virtual_clock.cpp '#include <QWidget>'
    expect_failure tests/support/virtual_clock.cpp 'logic code must not include the widget header <QWidget>' ;;
WidgetTestMayIncludeWidgets)
    doctor tests/image/buffer_view_test.cpp '#include "support/window_fixture.h"'
    doctor tests/image/buffer_view_test.cpp '#include <QDialog>'
    expect_pass ;;
BenchIncludesQtWidgets)
    # The benchmarks run without a window.
    doctor bench/program_bench.cpp '#include <QWidget>'
    expect_failure bench/program_bench.cpp 'logic code must not include the widget header <QWidget>' ;;
BenchHeaderIncludesWindowFixture)
    doctor bench/whole_program.h '#include "support/window_fixture.h"'
    expect_failure bench/whole_program.h 'the widget header "support/window_fixture.h" (includes app/main_window.h)' ;;
FuzzIncludesWidgetHeader)
    doctor fuzz/hex_import_fuzz.cpp '#include "image/buffer_view.h"'
    expect_failure fuzz/hex_import_fuzz.cpp 'logic code must not include the widget header "image/buffer_view.h"' ;;
FuzzHeaderNotNamedByFolder)
    # Only a header that lies beside it goes by its plain name.
    doctor fuzz/hex_import_fuzz.cpp '#include "hex_import.h"'
    expect_failure fuzz/hex_import_fuzz.cpp '"hex_import.h" is not named as "folder/file.h"' ;;
ChipBitLiteral)
    doctor src/operations/write_plan.cpp 'static bool doctored(const Tchip_param\& chip) { return chip.chip_bit == 4; }'
    expect_pass
    expect_failure src/operations/write_plan.cpp 'compares chip_bit with a number' --chip-bit-literals ;;
ChipBitLiteralReversed)
    doctor src/production/serial_step.cpp 'static bool doctored(int chip_bit) { return 3 != chip_bit; }'
    expect_failure src/production/serial_step.cpp 'compares chip_bit with a number' --chip-bit-literals ;;
ChipBitMemberLiteral)
    doctor src/image/fuse_editor.cpp 'static bool doctored(int chip_bit_) { return chip_bit_ >= 3; }'
    expect_failure src/image/fuse_editor.cpp 'compares chip_bit with a number' --chip-bit-literals ;;
ChipBitSwitch)
    doctor src/link/exchanges.cpp 'static int doctored(int chip_bit) { switch (chip_bit) { default: return 0; } }'
    expect_failure src/link/exchanges.cpp 'compares chip_bit with a number' --chip-bit-literals ;;
ChipBitLiteralInCatalogue)
    # The catalogue holds the table that gives the numbers their meaning.
    doctor src/catalogue/core_format.cpp 'static bool doctored(int chip_bit) { return chip_bit == 4; }'
    expect_not_reported src/catalogue/core_format.cpp --chip-bit-literals ;;
*)
    echo "unknown case $case_name" >&2
    exit 2 ;;
esac
