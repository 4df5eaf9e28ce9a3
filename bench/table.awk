# Prints the performance table (Markdown) from Google Benchmark JSON files:
#   awk -f bench/table.awk results/*.json
# Every figure is the median over the run's repetitions. Times are shown in
# microseconds or milliseconds; a ratio is ours over the peer or floor, and
# "met" compares it with the target where one is set.

function key(name) {
    sub(/\/iterations:[0-9]+/, "", name)
    sub(/\/manual_time$/, "", name)
    sub(/\/real_time$/, "", name)
    return name
}

function unquote(text) {
    gsub(/^[ \t]*"|",?[ \t]*$/, "", text)
    return text
}

function number(text) {
    gsub(/[ ,]/, "", text)
    return text + 0
}

function toMicroseconds(value, unit) {
    if (unit == "ns") return value / 1000
    if (unit == "ms") return value * 1000
    if (unit == "s") return value * 1000000
    return value
}

/^      "run_name":/ { run = key(unquote(substr($0, index($0, ":") + 1))) }
/^      "aggregate_name":/ { aggregate = unquote(substr($0, index($0, ":") + 1)) }
/^      "real_time":/ { realTime = number(substr($0, index($0, ":") + 1)) }
/^      "time_unit":/ {
    unit = unquote(substr($0, index($0, ":") + 1))
    if (aggregate == "median") { time[run] = toMicroseconds(realTime, unit); seen[run] = 1 }
}
/^      "(frames|fps|ratio|retained_bytes|required_bytes|sequences|allocations)":/ {
    name = $1; gsub(/[":]/, "", name)
    if (aggregate == "median") counter[run, name] = number(substr($0, index($0, ":") + 1))
}
/^    }/ { aggregate = "" }

function shown(us) {
    if (us == "") return "—"
    if (us >= 10000) return sprintf("%.1f ms", us / 1000)
    if (us >= 1000) return sprintf("%.2f ms", us / 1000)
    if (us >= 10) return sprintf("%.0f µs", us)
    return sprintf("%.2f µs", us)
}

# One line: what, ours, the other figure and its name, the ratio, the target.
function row(what, ours, other, otherName, target,    ratio, verdict) {
    if (!(ours in seen)) return
    ratio = "—"; verdict = ""
    if (other in seen && time[other] > 0) {
        ratio = sprintf("%.2f", time[ours] / time[other])
        if (target != "") verdict = (time[ours] / time[other] <= target + 0) ? " (met)" : " (not met)"
    }
    printf "| %s | %s | %s | %s | %s%s |\n", what, shown(time[ours]), (other in seen) ? shown(time[other]) " " otherName : "—", ratio, (target == "" ? "" : "≤ " target), verdict
}

function header(title, otherTitle) {
    printf "\n**%s**\n\n| what | ours | %s | ratio | target |\n|---|---|---|---|---|\n", title, otherTitle
}

END {
    split("model weapon 200x500 1000x2000", models, " ")
    label["model"] = "default model (164 × 318)"; label["weapon"] = "default weapon (147 × 91)"
    label["200x500"] = "synthetic 200 × 500"; label["1000x2000"] = "synthetic 1000 × 2000 × 3996"
    target["model"] = "0.5"; target["1000x2000"] = "0.5"

    header("MD2 full load (all frames decoded, normals, sequences, GL commands)", "peer")
    for (i = 1; i <= 4; ++i) {
        m = models[i]
        row(label[m] ", from file", "load/" m "/ours/file", "load/" m "/irrlicht/file", "Irrlicht getMesh", target[m])
        row(label[m] ", from resource or memory", "load/" m "/ours/resource", "load/" m "/irrlicht/file", "Irrlicht getMesh", "")
        row(label[m] ", from file vs assimp (one frame only)", "load/" m "/ours/file", "load/" m "/assimp/file", "assimp ReadFile", "")
    }

    # The game's models, in the order of their names; memory beside each.
    n = 0
    for (k in seen) if (k ~ /^load\/ufo-.*\/ours\/file$/) games[++n] = k
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && games[j - 1] > games[j]; --j) { t = games[j]; games[j] = games[j - 1]; games[j - 1] = t }
    if (n > 0) {
        printf "\n**MD2 full load of ufoai-data's models (a new model each load; memory: heap kept over frames × vertices × 24 + GL command lists)**\n\n| what | ours | peer | ratio | target | memory |\n|---|---|---|---|---|---|\n"
        for (i = 1; i <= n; ++i) {
            g = games[i]; sub(/^load\/ufo-/, "", g); sub(/\/ours\/file$/, "", g)
            ours = games[i]; peer = "load/ufo-" g "/irrlicht/file"
            ratio = (peer in seen && time[peer] > 0) ? time[ours] / time[peer] : -1
            memory = counter["memory/ufo-" g "/ours", "ratio"]
            peerShown = (peer in seen) ? shown(time[peer]) " Irrlicht getMesh" : "—"
            ratioShown = ratio < 0 ? "—" : sprintf("%.2f", ratio)
            verdict = ratio < 0 ? "" : (ratio <= 0.3 ? " (met)" : " (not met)")
            memoryShown = (memory > 0) ? sprintf("%.4f%s", memory, memory <= 1.05 ? " (met)" : " (not met)") : "—"
            printf "| %s (%d frames) | %s | %s | %s | ≤ 0.3%s | %s |\n", g, counter[ours, "frames"], shown(time[ours]), peerShown, ratioShown, verdict, memoryShown
        }
    }

    header("Parts of a load, and the animator", "plain loop")
    for (i = 1; i <= 4; ++i) {
        m = models[i]
        row("normals of all frames, " label[m], "normals/" m "/ours", "normals/" m "/plain-loop", "triangle by triangle", "")
    }
    for (i = 1; i <= 4; ++i) {
        m = models[i]
        row("sequences, " label[m], "sequences/" m "/ours", "", "", "")
    }
    row("update (Advance 0.1 with its blend), default model", "update/model/ours", "update/model/plain-loop", "plain blend", "")
    row("update, synthetic 1000 × 2000", "update/1000x2000/ours", "update/1000x2000/plain-loop", "plain blend", "")
    row("update of both animators (model Advance, weapon Interpolate)", "update/scene/ours", "", "", "")

    big = "memory/1000x2000/ours"
    if (big in seen) {
        printf "\n**Retained memory after loading the 1000 × 2000 model**\n\n| what | bytes | ratio | target |\n|---|---|---|---|\n"
        printf "| ours, heap in use after the load | %.0f | %.4f of required | ≤ 1.05 %s |\n", counter[big, "retained_bytes"], counter[big, "ratio"], counter[big, "ratio"] <= 1.05 ? "(met)" : "(not met)"
        printf "| required: frames × vertices × 24 + GL command lists | %.0f | | |\n", counter[big, "required_bytes"]
        if ("memory/1000x2000/irrlicht" in seen)
            printf "| Irrlicht, heap in use after getMesh | %.0f | %.2f of required | |\n", counter["memory/1000x2000/irrlicht", "retained_bytes"], counter["memory/1000x2000/irrlicht", "retained_bytes"] / counter[big, "required_bytes"]
    }

    header("Textures and font", "floor")
    split("256 1024", sides, " ")
    for (i = 1; i <= 2; ++i) {
        s = sides[i]
        row("PCX " s " × " s " (8-bit, palette), decode + upload", "texture/pcx-" s "/ours", "texture/rgb-" s "/upload-only", "upload alone", "")
        row("BMP " s " × " s " (24-bit), decode + upload", "texture/bmp-" s "/ours", "texture/rgb-" s "/upload-only", "upload alone", "")
    }
    row("font build (ARIAL 14, 255 glyphs)", "font/build/ours", "", "", "")

    header("Frame of the default scene, off-screen at 346 × 477 (time per frame)", "floor")
    row("animation step + scene", "render/scene/ours", "render/scene/clear", "clear", "1.5")
    split("reflection shadow floor lighting textures", passes, " ")
    for (i = 1; i <= 5; ++i)
        row("the same without " passes[i], "render/scene-without-" passes[i] "/ours", "render/scene/clear", "clear", "")
    if ("render/scene/ours" in seen)
        printf "\nFrames per second: ours %.0f, clear %.0f. Allocations (operator new) per frame: %.0f.\n", counter["render/scene/ours", "fps"], counter["render/scene/clear", "fps"], counter["render/scene/ours", "allocations"]

    header("md2stage-cli, process start to exit", "peer")
    row("convert, default model (164 × 318)", "cli/convert/model/ours", "cli/convert/model/assimp", "assimp export to GLB (one frame)", "1.0")
    row("convert, default model, vs our full load", "cli/convert/model/ours", "cli/convert/model/load", "our full load", "")
    row("convert, synthetic 1000 × 2000 × 3996", "cli/convert/1000x2000/ours", "cli/convert/1000x2000/load", "our full load", "3")
    row("convert, synthetic 1000 × 2000 × 3996, vs assimp", "cli/convert/1000x2000/ours", "cli/convert/1000x2000/assimp", "assimp export to GLB (one frame)", "")
    row("glTF to MD2, synthetic 1000 × 2000 × 3996 (our GLB of it)", "cli/convert-to-md2/1000x2000/ours", "cli/convert/1000x2000/ours", "our MD2 to glTF of it", "1")
    row("start to exit alone (--version)", "cli/start/ours", "", "", "")
    info = "cli/info/800/ours"
    if (info in seen)
        printf "| info of a folder of 800 models | %s | — | — | < 1 s %s |\n", shown(time[info]), time[info] < 1000000 ? "(met)" : "(not met)"

    header("Start-up: process start to the first buffer swap", "floor")
    row("md2stage, shader cache warm", "startup/first-swap/ours", "startup/first-swap/qt-floor", "minimal Qt 6 program", "1.2")
    row("md2stage, empty shader cache", "startup/first-swap-cold/ours", "startup/first-swap-cold/qt-floor", "minimal Qt 6 program", "")

    header("Pictures without a window: process start to exit", "peer")
    split("model 6mb", meshes, " ")
    label["6mb"] = "6 MB model (750 × 2002)"; label["model"] = "default model"
    for (i = 1; i <= 2; ++i) {
        m = meshes[i]
        row("md2stage-thumbnailer -s 256, " label[m] ", no shader cache", "thumbnail/" m "/ours", "thumbnail/" m "/f3d", "f3d --output, 256 × 256 (OBJ)", m == "model" ? "0.2" : "")
        row("md2stage-thumbnailer -s 256, " label[m] ", shader cache", "thumbnail/" m "/ours-cached", "thumbnail/" m "/f3d-cached", "f3d --output, 256 × 256 (OBJ)", m == "model" ? "0.2" : "")
    }
    row("md2stage-thumbnailer -s 256, ufoai-data's male soldier (1007 frames), no shader cache", "thumbnail/ufo-soldier/ours", "thumbnail/ufo-soldier-frame0/ours", "its one-frame copy", "1.1")
    row("md2stage-thumbnailer -s 256, the same, shader cache", "thumbnail/ufo-soldier/ours-cached", "thumbnail/ufo-soldier-frame0/ours-cached", "its one-frame copy", "1.1")
    row("md2stage-cli info of ufoai-data's 859 models, warm page cache", "info/ufo-859/ours", "info/ufo-859/cat", "cat of the same files", "2")
    row("md2stage-cli render, one frame of the default scene at 350 × 477, no shader cache", "render/still-350x477/ours", "", "", "")
    row("md2stage-cli render, the same, shader cache", "render/still-350x477/ours-cached", "", "", "")
    row("md2stage-thumbnailer -s 256, a truncated model (refused)", "thumbnail/refused/ours", "", "", "")
    row("md2stage-cli render, a truncated model (refused)", "render/refused/ours", "", "", "")
}
