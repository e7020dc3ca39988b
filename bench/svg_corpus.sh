#!/usr/bin/env bash
# svg_corpus.sh: measures dfimagegen --svg on a corpus of real SVG files that Debian packages
# ship (icons, flags, clip art, logos, game art), listed in svg_corpus.txt beside this script
# with the package, the path inside it and the file's sha256.
#
#   bench/svg_corpus.sh [--build-dir DIR] [--timeout SECONDS] [--only REGEX] [--self-check]
#
# The packages are fetched with `apt-get download` and unpacked into BUILD/svg-corpus/pkg/
# (nothing is installed system-wide but librsvg2-bin, the reference renderer, when missing).
# Each file is run through dfimagegen (with a timeout), which either refuses it with a message
# or accepts it and prints `placement: scale S offset X Y` (texel = S × user + (X, Y), user
# being the root's user space). The file is then rendered by rsvg-convert at that placement at
# 4096 × 1024 (16 times the image), strokes removed (the generator draws fills only) and every
# painted colour taken as ink (alpha), and dfsvgmeasure compares:
#   coverage: image.tga's red channel against the rendering's mean over each texel: mean
#             absolute error, and the share of texels off by more than 0.25;
#   field:    the distance field's 16× reconstruction (the CPU reference of the distance-field
#             pass at each pixel centre) against the rendering: the share of pixels off by more
#             than 0.25, overall and within 3 pixels of the rendering's 0.5-crossings.
# A file is
#   right        accepted, coverage error <= 0.002, 16× mismatch <= 0.2 % overall and <= 3 %
#                within 3 pixels of the edge (the overall share alone is diluted by empty
#                image: small art that the field visibly misdraws passes it);
#   wrong        accepted but outside those bounds;
#   translucent  accepted, and more than 0.05 % of the 16× rendering is see-through art (fills
#                of low opacity, translucent gradients), which the generator keeps whole or
#                drops: its figures are those of the opaque parts (see-through areas and 5
#                pixels around them left out) and it counts neither as right nor wrong;
#   refused      dfimagegen exited with a message (the reason is printed);
#   failed       timed out, crashed, exited without a message, or accepted without printing
#                its placement;
#   unmeasured   accepted but the reference renderer could not draw the file;
#   unavailable  not found in its package, or its sha256 is not the listed one.
# A measure self-check runs first: a rectangle of whole texels and a circle must come out
# right, the rectangle's image held against the circle's rendering must come out wrong.
# Work files (image.tga, reference.svg, reference-16x.png, diff-16x.png, logs) stay in
# BUILD/svg-corpus/work/, the table in BUILD/svg-corpus/results.tsv.
set -euo pipefail

readonly max_coverage_mae=0.002
readonly max_field_mismatch=0.002
readonly max_field_band_mismatch=0.03
readonly translucent_share=0.0005

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
timeout_seconds=120
only=""
self_check_only=0
list=$here/svg_corpus.txt
python=/usr/bin/python3
[[ -x $python ]] || python=python3

usage() {
    sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

die() {
    echo "svg_corpus.sh: $*" >&2
    exit 1
}

while (($#)); do
    case $1 in
        --build-dir) build=$(realpath -m "${2:?--build-dir needs a folder}"); shift 2 ;;
        --timeout) timeout_seconds=${2:?--timeout needs seconds}; shift 2 ;;
        --only) only=${2:?--only needs a regular expression}; shift 2 ;;
        --self-check) self_check_only=1; shift ;;
        -h | --help) usage; exit 0 ;;
        *) echo "svg_corpus.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
    esac
done
[[ $timeout_seconds =~ ^[0-9]+$ ]] || die "--timeout needs a whole number of seconds"

cache=$build/svg-corpus
run_start=$EPOCHREALTIME
gen=$build/bin/dfimagegen
measure=$build/bin/dfsvgmeasure
apt_updated=0

# --- tools -------------------------------------------------------------------------------------

need_package() {  # command package
    command -v "$1" >/dev/null && return 0
    if ((EUID == 0)); then
        echo "Installing $2 (for $1)..."
        apt-get install -y "$2" >/dev/null || die "cannot install $2"
    else
        die "$1 is missing: install the Debian package $2 (as root: apt-get install -y $2)"
    fi
}

need_package rsvg-convert librsvg2-bin
for tool in dpkg-deb apt-get sha256sum timeout awk "$python"; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done

if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "Configuring $build..."
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null ||
        die "cannot configure $build (run scripts/install-deps first?)"
fi
echo "Building dfimagegen and dfsvgmeasure in $build..."
cmake --build "$build" -j2 --target dfimagegen dfsvgmeasure >/dev/null ||
    die "cannot build dfimagegen and dfsvgmeasure (cmake --build $build --target dfimagegen dfsvgmeasure)"
mkdir -p "$cache/debs" "$cache/pkg" "$cache/work"

# --- corpus ------------------------------------------------------------------------------------

# Unpacks the candidate version of a package into $cache/pkg/NAME once.
fetch_package() {
    local name=$1 dir=$cache/pkg/$1 deb
    [[ -f $dir/.version ]] && return 0
    rm -f "$cache/debs/${name}_"*.deb
    if ! (cd "$cache/debs" && apt-get download "$name") >"$cache/debs/$name.log" 2>&1; then
        if ((EUID == 0 && !apt_updated)); then
            apt_updated=1
            apt-get update >/dev/null 2>&1 || true
            fetch_package "$name"
            return
        fi
        die "cannot download $name (see $cache/debs/$name.log; as root, apt-get update first)"
    fi
    deb=$(ls "$cache/debs/${name}_"*.deb)
    rm -rf "$dir" "$dir.partial"
    mkdir -p "$dir.partial"
    dpkg-deb -x "$deb" "$dir.partial"
    dpkg-deb -f "$deb" Version >"$dir.partial/.version"
    mv "$dir.partial" "$dir"
    rm -f "$deb"
}

# --- one file ----------------------------------------------------------------------------------

# Runs dfimagegen on $1 and measures its image against the rendering of $2 (normally the same
# file), in the fresh folder $3. Sets status, reason, seconds and the figures.
measure_file() {
    local svg=$1 reference=$2 work=$3 rc=0 start end placement
    status="" reason="" seconds="" mae="-" off="-" mismatch="-" band="-" translucent="-"
    rm -rf "$work"
    mkdir -p "$work"
    start=$EPOCHREALTIME
    timeout "$timeout_seconds" "$gen" --svg "$svg" --out-dir "$work" \
        >"$work/dfimagegen.out" 2>"$work/dfimagegen.err" || rc=$?
    end=$EPOCHREALTIME
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
    if ((rc == 124)); then
        status=failed reason="timed out after $timeout_seconds s"
        return
    fi
    if ((rc > 128)); then
        status=failed reason="killed by signal $((rc - 128))"
        return
    fi
    if ((rc != 0)); then
        reason=$(grep -v "^$" "$work/dfimagegen.err" | tail -n 1 | sed "s|^dfimagegen: ||; s|^$svg: ||" || true)
        if [[ -n $reason ]]; then status=refused; else status=failed reason="exit code $rc without a message"; fi
        return
    fi
    placement=$(grep -o -m 1 'placement: scale [^ ]* offset [^ ]* [^ ]*' "$work/dfimagegen.out" || true)
    if [[ -z $placement ]]; then
        status=failed reason="accepted but printed no 'placement: scale S offset X Y' line"
        return
    fi
    read -r _ _ scale _ offset_x offset_y <<<"$placement"
    if ! "$python" "$here/svg_place.py" "$reference" "$work/reference.svg" "$scale" "$offset_x" \
        "$offset_y" 2>"$work/svg_place.err"; then
        status=unmeasured reason="cannot place the reference: $(tail -n 1 "$work/svg_place.err")"
        return
    fi
    if ! rsvg-convert -w 4096 -h 1024 -f png -o "$work/reference-16x.png" "$work/reference.svg" \
        2>"$work/rsvg.err"; then
        status=unmeasured reason="rsvg-convert: $(head -n 1 "$work/rsvg.err")"
        return
    fi
    local figures
    if ! figures=$("$measure" --image "$work/image.tga" --reference-16x "$work/reference-16x.png" \
        --diff "$work/diff-16x.png" 2>"$work/dfsvgmeasure.err"); then
        status=failed reason="dfsvgmeasure: $(tail -n 1 "$work/dfsvgmeasure.err")"
        return
    fi
    echo "$figures" >"$work/figures"
    read -r mae off mismatch band translucent < <(awk '{
        for (k = 1; k < NF; k += 2) v[$k] = $(k + 1)
        print v["coverage-mae"], v["coverage-off"], v["field-mismatch"],
              v["field-band-mismatch"], v["translucent"] }' <<<"$figures")
    local within
    within=$(within_bounds "$mae" "$mismatch" "$band")
    status=$(awk -v see="$translucent" -v max_see="$translucent_share" -v within="$within" '
        BEGIN { print (see > max_see ? "translucent" : within ? "right" : "wrong") }')
    reason=$(grep -v '^$' "$work/dfimagegen.err" | head -n 1 | sed "s|^dfimagegen: ||; s|^$svg: ||" || true)
}

within_bounds() {  # coverage-mae field-mismatch field-band-mismatch -> 1 or 0
    awk -v mae="$1" -v mismatch="$2" -v band="$3" -v max_mae="$max_coverage_mae" \
        -v max_mismatch="$max_field_mismatch" -v max_band="$max_field_band_mismatch" \
        'BEGIN { print (mae <= max_mae && mismatch <= max_mismatch && band <= max_band) ? 1 : 0 }'
}

percent() {  # share -> "1.234%", "-" as it is
    [[ $1 == - ]] && { echo -; return; }
    awk -v s="$1" 'BEGIN { printf "%.3f%%", 100 * s }'
}

print_row() {  # number name
    printf '%3s  %-46.46s %-11s %7ss  %8s  %8s  %8s  %8s\n' "$1" "$2" "$status" "$seconds" \
        "$mae" "$(percent "$off")" "$(percent "$mismatch")" "$(percent "$band")"
    [[ -z $reason ]] || printf '      %s\n' "$reason"
}

# --- the measure's own check -------------------------------------------------------------------

self_check() {
    local dir=$cache/self-check ok=1
    mkdir -p "$dir"
    # A rectangle of whole texels and a circle of four cubic curves, in a viewBox of the image's
    # own size: the generator's coverage and field are exact there.
    cat >"$dir/rectangle.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="64" viewBox="0 0 256 64">
  <path d="M 40 8 H 216 V 56 H 40 Z"/>
</svg>
EOF
    cat >"$dir/circle.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="64" viewBox="0 0 256 64">
  <path d="M 156 32 C 156 47.464 143.464 60 128 60 C 112.536 60 100 47.464 100 32
           C 100 16.536 112.536 4 128 4 C 143.464 4 156 16.536 156 32 Z"/>
</svg>
EOF
    echo "Measure self-check:"
    local name svg reference want
    for check in "rectangle rectangle right" "circle circle right" "rectangle circle wrong"; do
        read -r svg reference want <<<"$check"
        name="$svg image against $reference rendering"
        measure_file "$dir/$svg.svg" "$dir/$reference.svg" "$dir/$svg-$reference"
        print_row "-" "$name"
        if [[ $status == failed || $status == refused || $status == unmeasured ]]; then
            die "no measure without dfimagegen and rsvg-convert drawing the simple art of the" \
                "self-check ($status: $reason)"
        fi
        if [[ $status != "$want" ]]; then
            echo "      expected $want" >&2
            ok=0
        fi
    done
    ((ok)) || die "the measure's self-check failed: its figures cannot be trusted"
    echo
}

self_check
((self_check_only)) && exit 0

# --- the corpus --------------------------------------------------------------------------------

[[ -f $list ]] || die "no corpus list at $list"
# Each entry is numbered by its place in the list, so that a file keeps its number (and its
# work folder) when --only picks a few.
entries=()
listed=0
while read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    listed=$((listed + 1))
    if [[ -z $only ]] || grep -Eq -- "$only" <<<"$line"; then entries+=("$listed $line"); fi
done <"$list"
((${#entries[@]})) || die "no file of $list matches '$only'"

declare -A fetched=()
for line in "${entries[@]}"; do
    read -r _ package _ <<<"$line"
    [[ -n ${fetched[$package]:-} ]] && continue
    [[ -f $cache/pkg/$package/.version ]] || echo "Fetching $package..."
    fetch_package "$package"
    fetched[$package]=1
done

results=$cache/results.tsv
printf 'number\tpackage\tpath\tstatus\tseconds\tcoverage_mae\tcoverage_off\tfield_mismatch\tfield_band_mismatch\ttranslucent\treason\n' >"$results"
printf '%3s  %-46s %-11s %8s  %8s  %8s  %8s  %8s\n' "#" "file (package: name)" "status" "time" \
    "cov-mae" "off>0.25" "16x-off" "16x-edge"
declare -A count=()
accepted_times=()
for line in "${entries[@]}"; do
    read -r number package path sha256 _ <<<"$line"
    file=$cache/pkg/$package/$path
    work=$cache/work/$(printf '%02d' "$number")-$(basename "$path")
    if [[ ! -f $file ]]; then
        status=unavailable reason="not in $package $(cat "$cache/pkg/$package/.version")" seconds=-
        mae=- off=- mismatch=- band=- translucent=-
    elif [[ $(sha256sum "$file" | cut -d' ' -f1) != "$sha256" ]]; then
        status=unavailable reason="sha256 differs in $package $(cat "$cache/pkg/$package/.version"): update the list"
        seconds=- mae=- off=- mismatch=- band=- translucent=-
    else
        measure_file "$file" "$file" "$work"
        [[ $status == refused || $status == failed || $status == unavailable ]] ||
            accepted_times+=("$seconds $number")
    fi
    count[$status]=$((${count[$status]:-0} + 1))
    print_row "$number" "$package: $(basename "$path")"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$number" "$package" "$path" "$status" \
        "$seconds" "$mae" "$off" "$mismatch" "$band" "$translucent" "$reason" >>"$results"
done

timing="no file accepted"
if ((${#accepted_times[@]})); then
    timing=$(printf '%s\n' "${accepted_times[@]}" | sort -n | awk '
        { t[NR] = $1; n[NR] = $2 }
        END { printf "dfimagegen on accepted files: median %.2f s, worst %.2f s (#%d)",
              (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[NR], n[NR] }')
fi
translucent_right=0
while IFS=$'\t' read -r _ _ _ status _ mae _ mismatch band _; do
    [[ $status == translucent ]] || continue
    translucent_right=$((translucent_right + $(within_bounds "$mae" "$mismatch" "$band")))
done < <(tail -n +2 "$results")
summary="${#entries[@]} files: ${count[right]:-0} right, ${count[refused]:-0} refused, ${count[wrong]:-0} wrong"
summary+=", ${count[translucent]:-0} translucent ($translucent_right within bounds on their opaque parts)"
for extra in failed unmeasured unavailable; do
    ((${count[$extra]:-0})) && summary+=", ${count[$extra]} $extra"
done
run_seconds=$(awk -v a="$run_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
echo
echo "$summary; $timing; whole run $run_seconds s"
echo "(right: coverage MAE <= $max_coverage_mae, 16x mismatch <= $(percent $max_field_mismatch) overall and <= $(percent $max_field_band_mismatch) near the edge)"
echo "(work files in $cache/work, the table in $results)"
