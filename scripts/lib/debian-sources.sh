# shellcheck shell=bash
# Reading this machine's apt sources; source it.

# Prints a deb-src line for each deb entry of this machine's apt sources, from
# one-line .list files and deb822 .sources files alike (entries marked
# Enabled: no are left out, Signed-By is kept). Nothing is written.
debian_source_entries() {
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$list"
    done
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
        {
            types = uris = suites = components = signed = ""; enabled = "yes"
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^#/ || $i !~ /:/) continue
                key = tolower(substr($i, 1, index($i, ":") - 1))
                value = substr($i, index($i, ":") + 1)
                gsub(/^[ \t]+|[ \t]+$/, "", value)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "components") components = value
                else if (key == "signed-by") signed = value
                else if (key == "enabled") enabled = tolower(value)
            }
            if (enabled == "no" || (" " types " ") !~ / deb /) next
            options = signed == "" ? "" : "[signed-by=" signed "] "
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (a = 1; a <= n; a++)
                for (b = 1; b <= m; b++)
                    print "deb-src " options u[a] " " s[b] " " components
        }' "$list"
    done
}
