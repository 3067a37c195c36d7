#!/usr/bin/env python3
"""Writes the WiX fragment of a staged folder's files for wixl: one
component per file under INSTALLDIR, in the component group QuintaroFiles.

    msi-files.py <stage folder> > files.wxs

Identifiers follow from each file's path and the order from the names, so
one folder always gives the same fragment (wixl-heat's do not)."""
import hashlib
import os
import sys
from xml.sax.saxutils import quoteattr


def ident(kind, path):
    return kind + hashlib.sha1(path.encode("utf-8")).hexdigest()[:32].upper()


def main():
    stage = sys.argv[1]
    lines = []
    components = []

    def walk(folder, depth):
        indent = "      " + "  " * depth
        for name in sorted(os.listdir(os.path.join(stage, folder))):
            path = f"{folder}/{name}" if folder else name
            if os.path.isdir(os.path.join(stage, path)):
                lines.append(f'{indent}<Directory Id="{ident("dir", path)}" Name={quoteattr(name)}>')
                walk(path, depth + 1)
                lines.append(f"{indent}</Directory>")
            else:
                component = ident("cmp", path)
                components.append(component)
                lines.append(f'{indent}<Component Id="{component}" Guid="*" Win64="yes">')
                lines.append(f'{indent}  <File Id="{ident("fil", path)}" KeyPath="yes"'
                             f' Source={quoteattr("$(var.SourceDir)/" + path)}/>')
                lines.append(f"{indent}</Component>")

    walk("", 0)
    print('<?xml version="1.0" encoding="utf-8"?>')
    print('<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">')
    print("  <Fragment>")
    print('    <DirectoryRef Id="INSTALLDIR">')
    print("\n".join(lines))
    print("    </DirectoryRef>")
    print('    <ComponentGroup Id="QuintaroFiles">')
    for component in components:
        print(f'      <ComponentRef Id="{component}"/>')
    print("    </ComponentGroup>")
    print("  </Fragment>")
    print("</Wix>")


if __name__ == "__main__":
    main()
