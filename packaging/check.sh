#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of a configured and
# built tree.
#
#   packaging/check.sh <build-dir> [desktop|metainfo|icon|versions|manpage|package|lintian]...
#
# Without a step name every step runs. Exit status: 0 when every step passed,
# 1 on any mismatch, 77 when every requested step had to be skipped for want
# of a tool (ctest reports that as skipped).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <build-dir> [desktop|metainfo|icon|versions|manpage|package|lintian]..." >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift
steps=("$@")
all_steps=(desktop metainfo icon versions manpage package lintian)
[ ${#steps[@]} -gt 0 ] || steps=("${all_steps[@]}")

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lemniskata-check.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

failures=0
ran=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }
have() { command -v "$1" >/dev/null 2>&1; }

# The files `cmake --install --strip` puts under /usr, staged once and shared
# by steps.
stage=$tmp/stage
staged=false
stage_install() {
  $staged && return 0
  DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >"$tmp/install.log" 2>&1 || {
    cat "$tmp/install.log" >&2
    fail "cmake --install into a staging directory failed"
    return 1
  }
  staged=true
}

# The Debian package, made once and shared by steps; its path is in $deb.
deb=
make_package() {
  [ -n "$deb" ] && return 0
  [ -f "$build/CPackConfig.cmake" ] || { fail "no CPackConfig.cmake in $build"; return 1; }
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    fail "cpack failed"
    return 1
  }
  local debs=("$tmp"/pkg/*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made no single .deb: ${debs[*]}"
    return 1
  fi
  deb=${debs[0]}
}

# The version in project() of the top-level CMakeLists.txt.
project_version() {
  sed -n 's/^project(lemniskata VERSION \([^ )]*\).*/\1/p' "$source_dir/CMakeLists.txt"
}

# The expected installed files; the package and the staging tree must hold
# these and nothing else.
expected_files() {
  printf '%s\n' \
    /usr/bin/lemniskata \
    /usr/share/applications/lemniskata.desktop \
    /usr/share/doc/lemniskata/changelog.gz \
    /usr/share/doc/lemniskata/copyright \
    /usr/share/icons/hicolor/32x32/apps/lemniskata.png \
    /usr/share/icons/hicolor/scalable/apps/lemniskata.svg \
    /usr/share/man/cs/man1/lemniskata.1.gz \
    /usr/share/man/man1/lemniskata.1.gz \
    /usr/share/metainfo/lemniskata.metainfo.xml
}

desktop_key() { sed -n "s/^$1=//p" "$here/lemniskata.desktop"; }

step_desktop() {
  local entry=$here/lemniskata.desktop
  # The program names its desktop entry itself; the file must carry that name.
  local name
  name=$(sed -n 's/.*setDesktopFileName(QStringLiteral("\([^"]*\)")).*/\1/p' \
    "$source_dir/src/platform/qt/TApplication.cpp")
  [ "$name" = lemniskata ] || fail "the program's desktop file name is '$name', not 'lemniskata'"

  [ "$(desktop_key Name)" = "Bernoulliova lemniskáta" ] || fail "Name is '$(desktop_key Name)'"
  [ "$(desktop_key 'Name\[cs\]')" = "Bernoulliova lemniskáta" ] || fail "Name[cs] is '$(desktop_key 'Name\[cs\]')'"
  [ "$(desktop_key Exec)" = lemniskata ] || fail "Exec is '$(desktop_key Exec)'"
  [ "$(desktop_key Icon)" = lemniskata ] || fail "Icon is '$(desktop_key Icon)'"
  [ "$(desktop_key Type)" = Application ] || fail "Type is '$(desktop_key Type)'"
  [ "$(desktop_key Terminal)" = false ] || fail "Terminal is '$(desktop_key Terminal)'"
  [ "$(desktop_key Categories)" = "Education;Math;" ] || fail "Categories is '$(desktop_key Categories)'"
  [ -n "$(desktop_key Comment)" ] || fail "no Comment"
  [ -n "$(desktop_key 'Comment\[cs\]')" ] || fail "no Comment[cs]"

  if have desktop-file-validate; then
    ran=$((ran + 1))
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  else
    skip "desktop-file-validate is not installed (package desktop-file-utils)"
  fi
}

step_metainfo() {
  local meta=$here/lemniskata.metainfo.xml
  grep -q '<id>lemniskata</id>' "$meta" || fail "the component id is not 'lemniskata'"
  grep -q '<launchable type="desktop-id">lemniskata.desktop</launchable>' "$meta" \
    || fail "the metadata does not launch lemniskata.desktop"
  grep -q '<summary xml:lang="cs">' "$meta" || fail "no Czech summary"
  grep -q '<p xml:lang="cs">' "$meta" || fail "no Czech description"
  # A software centre fetches every address given here: screenshots and links
  # must be real ones, not placeholders in reserved domains.
  local fake
  fake=$(grep -oE 'https?://[^<"[:space:]]*' "$meta" \
    | grep -E '^https?://([^/]*\.)?(invalid|example|test|localhost|example\.(com|org|net))(:[0-9]+)?(/|$)' || true)
  [ -z "$fake" ] || fail "placeholder addresses in the metadata: $fake"

  if have appstreamcli; then
    ran=$((ran + 1))
    # The component id stays "lemniskata", the name the program gives its
    # desktop entry (setDesktopFileName), until the project has a public home
    # whose domain a reverse-DNS id could be built from; an id is never
    # changed once software centres know it, so none is made up meanwhile.
    # AppStream only advises a reverse-DNS id, hence this one override.
    # Without --no-net the validator checks every address the file gives.
    local opts=(--pedantic --override=cid-desktopapp-is-not-rdns=info)
    appstreamcli validate "${opts[@]}" "$meta" || fail "appstreamcli validate rejects $meta"
    # The installed tree: the launchable must resolve to the installed entry.
    if stage_install; then
      appstreamcli validate-tree "${opts[@]}" "$stage/usr" \
        || fail "appstreamcli validate-tree rejects the installed tree"
    fi
  else
    skip "appstreamcli is not installed (package appstream)"
  fi
}

# Prints the PNG chunks of $1 as "type length" lines, and the IHDR fields.
png_fields() {
  od -An -v -tu1 "$1" | awk '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    END {
      sig = "137 80 78 71 13 10 26 10"
      s = b[0]; for (i = 1; i < 8; i++) s = s " " b[i]
      if (s != sig) { print "bad-signature"; exit }
      p = 8
      while (p + 8 <= n) {
        len = ((b[p] * 256 + b[p+1]) * 256 + b[p+2]) * 256 + b[p+3]
        type = sprintf("%c%c%c%c", b[p+4], b[p+5], b[p+6], b[p+7])
        if (type == "IHDR") {
          d = p + 8
          printf "width %d\n", ((b[d] * 256 + b[d+1]) * 256 + b[d+2]) * 256 + b[d+3]
          printf "height %d\n", ((b[d+4] * 256 + b[d+5]) * 256 + b[d+6]) * 256 + b[d+7]
          printf "depth %d\ncolortype %d\n", b[d+8], b[d+9]
        }
        printf "chunk %s %d\n", type, len
        p += len + 12
      }
    }'
}

step_icon() {
  local png=$here/lemniskata.png svg=$here/lemniskata.svg xpm=$source_dir/src/app/lemniskata.xpm
  local fields
  fields=$(png_fields "$png")
  grep -qx 'width 32' <<<"$fields" || fail "the PNG icon is not 32 pixels wide"
  grep -qx 'height 32' <<<"$fields" || fail "the PNG icon is not 32 pixels high"
  grep -qx 'colortype 3' <<<"$fields" || fail "the PNG icon has no palette"
  grep -qx 'depth 4' <<<"$fields" || fail "the PNG icon is not 4 bits (16 colours) per pixel"
  local plte
  plte=$(sed -n 's/^chunk PLTE //p' <<<"$fields")
  if [ -z "$plte" ] || [ $((plte % 3)) -ne 0 ] || [ "$plte" -gt 48 ]; then
    fail "the PNG icon's palette holds more than 16 colours (PLTE length '${plte}')"
  fi
  if ! grep -q '<svg ' "$svg" || ! grep -q 'viewBox="0 0 32 32"' "$svg"; then
    fail "the SVG icon has no 32 × 32 view box"
  fi

  if have compare; then
    ran=$((ran + 1))
    # The packaged icon is the window icon, pixel for pixel.
    local differ
    differ=$(compare -metric AE "$xpm" "$png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "the PNG icon differs from the window icon in $differ pixels"
    if have rsvg-convert; then
      # The scalable icon, drawn at 32 × 32, shows the same design: the frame,
      # the white ground, both axes and the curve through the crossing and its
      # two loops.
      rsvg-convert -w 32 -h 32 -b white "$svg" -o "$tmp/svg32.png"
      local x y want got
      while read -r x y want; do
        got=$(convert "$tmp/svg32.png" -depth 8 -format "%[hex:p{$x,$y}]" info:)
        case "$want:$got" in
          grey:[6-9A-Fa-f]?[6-9A-Fa-f]?[6-9A-Fa-f]?) ;;
          white:F[0-9A-F]F[0-9A-F]F[0-9A-F]) ;;
          yellow:F[0-9A-F]F[0-9A-F][0-5]?) ;;
          dark:[0-7]?[0-7]?[0-7]?) ;;
          *) fail "the SVG icon at 32 × 32 shows #$got at ($x, $y), expected $want" ;;
        esac
      done <<'EOF'
0 0 grey
31 31 grey
5 5 white
26 26 white
15 5 yellow
15 26 yellow
22 16 yellow
15 16 dark
2 16 dark
28 16 dark
EOF
    else
      skip "rsvg-convert is not installed (package librsvg2-bin); SVG icon not rendered"
    fi
  else
    skip "ImageMagick is not installed; icon pixels not compared with the window icon"
  fi
}

# The release is named in four places; all must name project()'s version, and
# the changelog and the metadata the same day.
step_versions() {
  ran=$((ran + 1))
  local version changelog th_en th_cs release
  version=$(project_version)
  [ -n "$version" ] || { fail "no version in project() of CMakeLists.txt"; return; }
  changelog=$(sed -n '1s/^lemniskata (\([^)]*\)) .*/\1/p' "$here/changelog")
  [ "$changelog" = "$version" ] || fail "packaging/changelog is at '$changelog', the project at $version"
  th_en=$(sed -n 's/^\.TH LEMNISKATA 1 [^ ]* "lemniskata \([^"]*\)".*/\1/p' "$here/lemniskata.1")
  th_cs=$(sed -n 's/^\.TH LEMNISKATA 1 [^ ]* "lemniskata \([^"]*\)".*/\1/p' "$here/cs/lemniskata.1")
  [ "$th_en" = "$version" ] || fail "the manual page names version '$th_en', the project $version"
  [ "$th_cs" = "$version" ] || fail "the Czech manual page names version '$th_cs', the project $version"
  release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$here/lemniskata.metainfo.xml" | head -n 1)
  [ "$(sed 's/.*version="\([^"]*\)".*/\1/' <<<"$release")" = "$version" ] \
    || fail "the metadata's latest release is '$release', the project at $version"

  # The day of the latest changelog entry is the metadata's release date.
  local stamp day
  stamp=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$here/changelog" | head -n 1)
  day=$(date -u -d "$stamp" +%F 2>/dev/null) || { fail "the changelog's date '$stamp' does not parse"; return; }
  [ "$release" = "<release version=\"$version\" date=\"$day\"" ] \
    || fail "the changelog dates $version $day, the metadata: $release"
}

# Prints the page $1 as plain text on one line per paragraph.
render_page() {
  LC_ALL=C.UTF-8 MANWIDTH=2000 man -E UTF-8 -l "$1" 2>/dev/null | col -bx | tr -s ' '
}

step_manpage() {
  if ! have man || ! have lexgrog; then
    skip "man is not installed (package man-db)"
    return 0
  fi
  ran=$((ran + 1))
  stage_install || return
  local man=$stage/usr/share/man en cs page
  en=$man/man1/lemniskata.1.gz
  cs=$man/cs/man1/lemniskata.1.gz
  for page in "$en" "$cs"; do
    [ -f "$page" ] || { fail "${page#"$stage"} is not installed"; return; }
    # groff's warnings, as lintian reads them.
    LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$tmp/man.err" \
      || fail "man -l cannot render ${page#"$stage"}"
    if [ -s "$tmp/man.err" ]; then
      cat "$tmp/man.err" >&2
      fail "man --warnings -l warns about ${page#"$stage"}"
    fi
    lexgrog "$page" | grep -q ': "lemniskata - ' || fail "no whatis entry in ${page#"$stage"}: $(lexgrog "$page")"
  done

  # What a reader gets from `man lemniskata`, in English and under a Czech
  # locale.
  local found
  found=$(MANPATH=$man LC_ALL=C man -w lemniskata 2>&1) || true
  [ "$found" = "$en" ] || fail "man lemniskata finds '$found', not the English page"
  found=$(MANPATH=$man man -L cs_CZ.UTF-8 -w lemniskata 2>&1) || true
  [ "$found" = "$cs" ] || fail "man -L cs_CZ.UTF-8 lemniskata finds '$found', not the Czech page"
  # A Czech user sets no option: man follows LANG, which only takes effect
  # where the locale exists. Build it privately when the machine lacks it.
  if have localedef && [ -f /usr/share/i18n/locales/cs_CZ ]; then
    mkdir -p "$tmp/locale"
    if localedef -i cs_CZ -f UTF-8 "$tmp/locale/cs_CZ.UTF-8" >/dev/null 2>&1 \
       || [ -d "$tmp/locale/cs_CZ.UTF-8" ]; then
      found=$(MANPATH=$man LOCPATH=$tmp/locale LC_ALL= LANGUAGE= LANG=cs_CZ.UTF-8 man -w lemniskata 2>&1) || true
      [ "$found" = "$cs" ] || fail "man lemniskata with LANG=cs_CZ.UTF-8 finds '$found', not the Czech page"
    else
      skip "could not build the cs_CZ.UTF-8 locale; LANG not tried"
    fi
  else
    skip "no locale sources (package locales); LANG=cs_CZ.UTF-8 not tried"
  fi

  local text_en text_cs
  text_en=$(render_page "$en")
  text_cs=$(render_page "$cs")
  for heading in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS'; do
    grep -qx "$heading" <<<"$text_en" || fail "the English page has no $heading section"
  done
  for heading in JMÉNO POUŽITÍ POPIS 'NÁVRATOVÁ HODNOTA'; do
    grep -qx "$heading" <<<"$text_cs" || fail "the Czech page has no $heading section"
  done

  # Both pages quote the window's texts as the program shows them.
  local unit=$source_dir/src/app/Unit1.cpp entry=$source_dir/src/plot/ParameterEntry.h texts text
  texts=$(
    for control in Label1 Label4 Button1 Button3 Button2; do
      sed -n "s/.*$control->SetCaption(u\"\([^\"]*\)\");.*/\1/p" "$unit"
    done
    sed -n 's/.*MessageDlg(u"\([^"]*\)".*/\1/p' "$unit"
    sed -n 's/.*u"\(.* musí být [^"]*\)";.*/\1/p' "$entry"
  )
  [ "$(wc -l <<<"$texts")" -eq 8 ] || { fail "could not read the window's 8 texts from the sources: $texts"; return; }
  while IFS= read -r text; do
    text=$(tr -s ' ' <<<"$text" | sed 's/ $//')
    grep -qF -- "$text" <<<"$text_en" || fail "the English page does not quote \"$text\""
    grep -qF -- "$text" <<<"$text_cs" || fail "the Czech page does not quote \"$text\""
  done <<<"$texts"
}

step_package() {
  for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
    if ! have "$tool"; then
      skip "$tool is not installed (package dpkg-dev for dpkg-shlibdeps, binutils for readelf)"
      return 0
    fi
  done
  ran=$((ran + 1))
  stage_install || return
  make_package || return
  # The build's own architecture: a cross build names it for CPack.
  local arch
  arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
  [ -n "$arch" ] || arch=$(dpkg --print-architecture)
  echo "package: $(basename "$deb")"
  [ "$(basename "$deb")" = "lemniskata_$(project_version)_$arch.deb" ] \
    || fail "unexpected package file name $(basename "$deb")"

  dpkg-deb --info "$deb" | sed -n '/^ [A-Z][A-Za-z-]*:/,$p'
  field() { dpkg-deb --field "$deb" "$1"; }
  [ "$(field Package)" = lemniskata ] || fail "Package is '$(field Package)'"
  [ "$(field Version)" = "$(project_version)" ] || fail "Version is '$(field Version)'"
  [ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
  [ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
  [[ "$(field Maintainer)" == *@* ]] || fail "Maintainer is '$(field Maintainer)'"
  [ -n "$(field Description)" ] || fail "no Description"
  local depends lib
  depends=$(field Depends)
  for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    awk -v RS=', *' '{ print $1 }' <<<"$depends" | grep -qxF "$lib" \
      || fail "Depends lacks $lib: $depends"
  done
  # The typeface the layout is measured for.
  awk -v RS=', *' '{ print }' <<<"$depends" | grep -qxF 'fonts-liberation2 | fonts-liberation' \
    || fail "Depends lacks 'fonts-liberation2 | fonts-liberation': $depends"

  # The package and `cmake --install --strip` hold the same entries, with the
  # same kinds and modes, and exactly the expected files.
  dpkg-deb --contents "$deb" \
    | awk '{ p = $6; for (i = 7; i <= NF; i++) p = p " " $i; sub(/^\./, "", p); sub(/\/$/, "", p);
             if (p != "") print substr($1, 1, 10), p }' \
    | sort >"$tmp/package.list"
  (cd "$stage" && find . -mindepth 1 -printf '%M /%P\n') | sed 's| /\./| /|' | sort >"$tmp/stage.list"
  if ! diff -u "$tmp/stage.list" "$tmp/package.list"; then
    fail "the package and cmake --install disagree (- installed, + packaged)"
  fi
  expected_files | sort >"$tmp/expected.list"
  awk '$1 !~ /^d/ { print $2 }' "$tmp/package.list" | sort >"$tmp/package.files"
  if ! diff -u "$tmp/expected.list" "$tmp/package.files"; then
    fail "the package does not hold exactly the expected files (- expected, + packaged)"
  fi
  grep -qx -- '-rwxr-xr-x /usr/bin/lemniskata' "$tmp/package.list" || fail "/usr/bin/lemniskata is not mode 755"

  # Same contents too, the stripped program included.
  mkdir "$tmp/unpacked"
  dpkg-deb --extract "$deb" "$tmp/unpacked"
  local f
  while read -r f; do
    cmp -s "$stage$f" "$tmp/unpacked$f" || fail "$f differs between the package and cmake --install --strip"
  done <"$tmp/expected.list"

  # The program: stripped, without the compilers' notes, and hardened as
  # Debian builds its packages.
  local program=$tmp/unpacked/usr/bin/lemniskata sections
  sections=$(readelf -W -S "$program")
  grep -q ' \.symtab ' <<<"$sections" && fail "the packaged program keeps its symbol table"
  grep -q ' \.debug_' <<<"$sections" && fail "the packaged program keeps debugging information"
  grep -q ' \.comment ' <<<"$sections" && fail "the packaged program keeps a .comment section"
  readelf -W -l "$program" | grep -q 'GNU_RELRO' || fail "the program has no read-only relocations (-z relro)"
  readelf -W -d "$program" | grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*NOW' || fail "the program is not bound at start-up (-z now)"
  local symbols
  symbols=$(readelf -W --dyn-syms "$program")
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector (-fstack-protector-strong)"
  # Fortification leaves a trace in the program only at a call whose buffer
  # size the compiler knows and whose length it cannot prove to fit. This
  # program has no such call (lintian's informational
  # hardening-no-fortify-functions), so the build's flags are what is checked.
  grep -qse '-D_FORTIFY_SOURCE=2' "$build/build.ninja" "$build"/src/CMakeFiles/lemniskata*.dir/flags.make \
    || fail "the program was not built with -D_FORTIFY_SOURCE=2 (only optimised build types get it)"
  return 0
}

# Debian's own checker: errors and warnings fail; every other tag, pedantic
# ones included, is shown.
step_lintian() {
  if ! have lintian || ! have cpack; then
    skip "lintian is not installed (package lintian)"
    return 0
  fi
  ran=$((ran + 1))
  make_package || return
  lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" \
    || fail "lintian rejects $(basename "$deb")"
}

for step in "${steps[@]}"; do
  case "$step" in
    desktop|metainfo|icon|versions|manpage|package|lintian) echo "== $step"; "step_$step" ;;
    *) echo "unknown step '$step'" >&2; exit 2 ;;
  esac
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
if [ "$ran" -eq 0 ]; then
  echo "every tool these steps need is missing"
  exit 77
fi
echo "all packaging checks passed"
