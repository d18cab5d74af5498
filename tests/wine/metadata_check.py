"""Reads back what Windows reads from the program before it runs: its
application manifest.
Usage: metadata_check.py PROGRAM.exe INSTALLER.exe SOURCE_DIR
"""

import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_MANIFEST = 24
passes = 0
failures = 0


def check(description, expected, actual):
    global passes, failures
    if expected == actual:
        print(f"ok: {description}")
        passes += 1
    else:
        print(f"FAIL: {description}\n  expected: {expected!r}\n  actual:   {actual!r}")
        failures += 1


def manifests(pe):
    """Each manifest resource as (its id, its bytes)."""
    found = []
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                found.append((name.id, pe.get_data(entry.OffsetToData, entry.Size)))
    return found


def check_manifest(pe):
    found = manifests(pe)
    check("the program holds one manifest, the one Windows reads at process start (id 1)", [1],
          [number for number, _ in found])
    if not found:
        return
    text = found[0][1].decode("utf-8")
    print("manifest:\n" + text.rstrip())
    root = ElementTree.fromstring(text)
    asm1, asm3 = "urn:schemas-microsoft-com:asm.v1", "urn:schemas-microsoft-com:asm.v3"
    compatibility = "urn:schemas-microsoft-com:compatibility.v1"
    settings_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
    settings_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
    check("the manifest is an assembly", f"{{{asm1}}}assembly", root.tag)
    level = root.find(f".//{{{asm3}}}requestedExecutionLevel")
    check("it runs with the user's own rights: asInvoker, no UI access", ("asInvoker", "false"),
          (level.get("level"), level.get("uiAccess")) if level is not None else None)
    supported = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
    }
    check("it names the Windows versions it supports",
          sorted(supported.values()),
          sorted(supported.get(element.get("Id").lower(), element.get("Id"))
                 for element in root.iterfind(f".//{{{compatibility}}}supportedOS")))
    # Qt sets per-monitor v2 at start, falling back to per-monitor; a process
    # already set otherwise keeps what the manifest says.
    awareness = root.find(f".//{{{settings_2016}}}dpiAwareness")
    check("its dpi awareness is Qt's: per monitor v2, else per monitor", ["permonitorv2", "permonitor"],
          [kind.strip().lower() for kind in awareness.text.split(",")] if awareness is not None else None)
    aware = root.find(f".//{{{settings_2005}}}dpiAware")
    check("and per monitor for Windows before 10", "true/pm",
          aware.text.strip().lower() if aware is not None else None)


def main():
    program = sys.argv[1]
    program_pe = pefile.PE(program)
    check_manifest(program_pe)
    print(f"{passes} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
