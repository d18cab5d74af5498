"""Reads back what Windows reads from the program and its installer before
either runs: their application manifests (the rights they ask for, the
Windows versions they name), and the version information of both (what
Explorer's Details tab and Task Manager show).

The version and the copyright holder are read here from debian/, where the
build reads them too, so that a value written by hand in the build breaks it.
Usage: metadata_check.py PROGRAM.exe INSTALLER.exe SOURCE_DIR
"""

import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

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


def debian_facts(source_dir):
    """The upstream version of debian/changelog's latest entry, and the
    Copyright field of debian/copyright's stanza for every file."""
    changelog = (source_dir / "debian/changelog").read_text(encoding="utf-8")
    version = re.match(r"\S+ \(([^)-]+)-", changelog).group(1)
    holder = None
    for stanza in (source_dir / "debian/copyright").read_text(encoding="utf-8").split("\n\n"):
        fields = dict(line.split(": ", 1) for line in stanza.splitlines() if ": " in line and line[0] != " ")
        if fields.get("Files") == "*":
            holder = fields["Copyright"]
    return version, holder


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


def version_information(pe):
    """The fixed file and product versions, and the strings of each table
    keyed by its language and code page."""
    fixed = pe.VS_FIXEDFILEINFO[0]

    def dotted(high, low):
        return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"

    tables = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            tables[table.LangID.decode()] = {
                key.decode(): value.decode() for key, value in table.entries.items()
            }
    return (
        dotted(fixed.FileVersionMS, fixed.FileVersionLS),
        dotted(fixed.ProductVersionMS, fixed.ProductVersionLS),
        tables,
    )


ASM1, ASM3 = "urn:schemas-microsoft-com:asm.v1", "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
WINDOWS_VERSIONS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def read_manifest(what, pe):
    """The manifest Windows reads at process start, parsed, or None."""
    found = manifests(pe)
    check(f"{what} holds one manifest, the one Windows reads at process start (id 1)", [1],
          [number for number, _ in found])
    if not found:
        return None
    text = found[0][1].decode("utf-8")
    print(f"{what}'s manifest:\n" + text.rstrip())
    root = ElementTree.fromstring(text)
    check(f"{what}'s manifest is an assembly", f"{{{ASM1}}}assembly", root.tag)
    return root


def check_rights_and_windows(what, root):
    """It runs with the rights of the user who starts it, and names only the
    Windows the program runs on: 10 from 1809, as Qt 6.8, and 11."""
    level = root.find(f".//{{{ASM3}}}requestedExecutionLevel")
    check(f"{what} runs with the user's own rights: asInvoker, no UI access", ("asInvoker", "false"),
          (level.get("level"), level.get("uiAccess")) if level is not None else None)
    check(f"{what} names the Windows versions the program runs on", ["Windows 10 and 11"],
          sorted(WINDOWS_VERSIONS.get(element.get("Id").lower(), element.get("Id"))
                 for element in root.iterfind(f".//{{{COMPATIBILITY}}}supportedOS")))


def check_manifest(pe):
    root = read_manifest("the program", pe)
    if root is None:
        return
    settings_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
    settings_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
    check_rights_and_windows("the program", root)
    # Qt sets per-monitor v2 at start, falling back to per-monitor; a process
    # already set otherwise keeps what the manifest says.
    awareness = root.find(f".//{{{settings_2016}}}dpiAwareness")
    check("its dpi awareness is Qt's: per monitor v2, else per monitor", ["permonitorv2", "permonitor"],
          [kind.strip().lower() for kind in awareness.text.split(",")] if awareness is not None else None)
    aware = root.find(f".//{{{settings_2005}}}dpiAware")
    check("and per monitor for Windows before 10", "true/pm",
          aware.text.strip().lower() if aware is not None else None)


def check_version(what, pe, version, holder, expected_strings):
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        check(f"{what}: version information", "present", "none")
        return
    file_version, product_version, tables = version_information(pe)
    check(f"{what}: fixed file and product version", (f"{version}.0", f"{version}.0"),
          (file_version, product_version))
    # Dutch (the Netherlands) in Unicode.
    check(f"{what}: one table of strings, Dutch in Unicode", ["041304b0"],
          [language.lower() for language in tables])
    strings = next(iter(tables.values()), {})
    for key, value in strings.items():
        print(f"{what}: {key} = {value}")
    expected = dict(expected_strings, LegalCopyright=f"Copyright © {holder}",
                    FileVersion=version, ProductVersion=version, ProductName="Koersdraaier")
    for key, value in expected.items():
        check(f"{what}: {key}", value, strings.get(key))


def main():
    program, installer, source_dir = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    version, holder = debian_facts(source_dir)
    program_pe = pefile.PE(program)
    check_manifest(program_pe)
    # Task Manager shows the description as the program's name.
    check_version("the program", program_pe, version, holder,
                  {"FileDescription": "Koersdraaier", "OriginalFilename": "koersdraaier.exe"})
    installer_pe = pefile.PE(installer)
    # An installation for the current user needs no administrator rights:
    # the installer asks for none, and offers all users when run as one.
    installer_root = read_manifest("the installer", installer_pe)
    if installer_root is not None:
        check_rights_and_windows("the installer", installer_root)
    check_version("the installer", installer_pe, version, holder,
                  {"FileDescription": "Installatieprogramma van Koersdraaier"})
    print(f"{passes} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
