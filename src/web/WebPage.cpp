#include "web/WebServer.h"

namespace q58 {

// The panel on a canvas at the page's top-left, drawn from the server's
// frame events: the whole picture first, then each part that changed, in
// order. ?scale=2|3|fit enlarges it in sharp blocks, ?bg=transparent
// leaves the page clear around it, ?token= is passed on to the stream.
QByteArray webPage()
{
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Q58</title>
<style>
html,body{margin:0;padding:0;overflow:hidden;background:#000}
body.clear,html.clear{background:transparent}
canvas{display:block;image-rendering:pixelated;image-rendering:crisp-edges}
</style></head>
<body><canvas id="panel" width="711" height="344"></canvas>
<script>
"use strict";
const query = new URLSearchParams(location.search);
const canvas = document.getElementById("panel");
const context = canvas.getContext("2d", {alpha: false});
if (query.get("bg") === "transparent") {
  document.documentElement.classList.add("clear");
  document.body.classList.add("clear");
}
function fitScale() {
  const scale = query.get("scale");
  if (scale === "2" || scale === "3") return Number(scale);
  if (scale === "fit") return Math.min(innerWidth / canvas.width, innerHeight / canvas.height);
  return 1;
}
function place() {
  const scale = fitScale();
  canvas.style.width = canvas.width * scale + "px";
  canvas.style.height = canvas.height * scale + "px";
}
addEventListener("resize", place);
place();
const root = document.documentElement.dataset;
root.frames = "0";
root.pending = "0";
let drawn = Promise.resolve();
function drawFrame(data) {
  const first = data.indexOf(" "), second = data.indexOf(" ", first + 1);
  const x = Number(data.slice(0, first)), y = Number(data.slice(first + 1, second));
  const bytes = Uint8Array.from(atob(data.slice(second + 1)), c => c.charCodeAt(0));
  const blob = new Blob([bytes], {type: "image/png"});
  root.pending = String(Number(root.pending) + 1);
  drawn = drawn.then(() => createImageBitmap(blob, {colorSpaceConversion: "none", premultiplyAlpha: "none"}))
    .then(bitmap => { context.drawImage(bitmap, x, y); bitmap.close(); })
    .catch(() => {})
    .then(() => {
      root.frames = String(Number(root.frames) + 1);
      root.pending = String(Number(root.pending) - 1);
    });
}
const token = query.get("token");
const stream = new EventSource("/events?frames=1" + (token ? "&token=" + encodeURIComponent(token) : ""));
stream.addEventListener("frame", event => drawFrame(event.data));
stream.addEventListener("state", event => { root.row = String(JSON.parse(event.data).row); });
</script></body></html>
)";
}

} // namespace q58
