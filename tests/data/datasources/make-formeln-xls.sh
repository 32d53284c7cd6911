#!/usr/bin/env bash
# Writes formeln.xls (Excel 97) from formeln.fods with LibreOffice Calc, which recalculates the formulas on
# loading and saves their results with them. Run it in this folder:
#   apt-get install libreoffice-calc-nogui && ./make-formeln-xls.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/profile/user"
# Recalculate every formula of an ODF file when it is loaded.
cat > "$work/profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
  --convert-to "xls:MS Excel 97" --outdir "$work" "$here/formeln.fods" >/dev/null
mv "$work/formeln.xls" "$here/formeln.xls"
