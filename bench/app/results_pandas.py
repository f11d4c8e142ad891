"""What `vesk --stats` and `vesk --export` do, done with pandas, for bench_results.

    results_pandas.py stats LOG        the span's figures of the whole log
    results_pandas.py export LOG OUT   the CSV with clock times and notes
"""
import json
import sys

import numpy as np
import pandas as pd


def read_log(path):
    # The log's texts are kept for the export, as vesk keeps them.
    return pd.read_csv(path, sep="\t", header=None, usecols=[0, 2], names=["elapsed_s", "resistance_ohm"],
                       dtype=str, lineterminator="\n")


def stats(path):
    log = read_log(path)
    t = log["elapsed_s"].astype(float).to_numpy()
    v = log["resistance_ohm"].str.rstrip("\r").astype(float).to_numpy()
    ok = np.isfinite(v)
    steps = np.diff(t)
    gaps = steps[steps > 1.5 * np.median(steps[:16])]
    tv, vv = t[ok], v[ok]
    print(json.dumps({
        "samples": len(t), "samples_without_value": int((~ok).sum()),
        "gaps": len(gaps), "gaps_total_s": float(gaps.sum()),
        "first_s": float(t[0]), "last_s": float(t[-1]),
        "min_ohm": float(vv.min()), "min_s": float(tv[vv.argmin()]),
        "max_ohm": float(vv.max()), "max_s": float(tv[vv.argmax()]),
        "mean_ohm": float(vv.mean()), "std_dev_ohm": float(vv.std(ddof=1)),
        "drift_ohm_per_h": float(np.polyfit(tv - tv.mean(), vv, 1)[0] * 3600),
    }, indent=4))


def export(path, out):
    log = read_log(path)
    log["resistance_ohm"] = log["resistance_ohm"].str.rstrip("\r")
    with open(path + ".json") as f:
        started = pd.Timestamp(json.load(f)["started"]["local"])
    at = started + pd.to_timedelta(log["elapsed_s"].astype(float), unit="s").round("ms")
    log.insert(0, "time_utc", at.dt.tz_convert("UTC").dt.strftime("%Y-%m-%dT%H:%M:%S.%f").str[:-3] + "Z")
    local = at.dt.tz_convert(started.tz)
    log.insert(1, "time_local", local.dt.strftime("%Y-%m-%dT%H:%M:%S.%f").str[:-3] + local.dt.strftime("%z"))
    try:
        notes = pd.read_csv(path + ".notes", sep="\t", header=None, names=["seconds", "instant", "text"],
                            lineterminator="\n")
        notes["text"] = notes["text"].str.rstrip("\r")
    except FileNotFoundError:
        notes = pd.DataFrame({"seconds": [], "text": []})
    t = log["elapsed_s"].astype(float).to_numpy()
    row = np.minimum(np.searchsorted(t, notes["seconds"].to_numpy(), side="left"), len(t) - 1)
    joined = notes.assign(row=row).groupby("row")["text"].agg("; ".join)
    log["note"] = ""
    log.loc[joined.index, "note"] = joined.to_numpy()
    log.to_csv(out, index=False, lineterminator="\r\n")


if __name__ == "__main__":
    stats(sys.argv[2]) if sys.argv[1] == "stats" else export(sys.argv[2], sys.argv[3])
