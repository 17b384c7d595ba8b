<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>频道列表</title>
<!-- The viewer shows this list in a pane 210 px wide. The first rows keep
     the tests' geometry: a 30 px header, then one 60 px link per channel,
     with ids channel1, channel2 … -->
<style>
  html, body { margin: 0; background: #10151f; color: #e8edf5; font: 14px sans-serif; }
  header { box-sizing: border-box; height: 30px; padding: 0 10px; line-height: 30px;
           font-size: 12px; color: #8fa3bf; background: #0b0f16; }
  header b { color: #ff5a4f; }
  a { box-sizing: border-box; display: flex; align-items: center; gap: 10px; height: 60px;
      padding: 0 10px; color: inherit; text-decoration: none; border-bottom: 1px solid #1d2533; }
  a:hover, a:focus { background: #1c2a40; outline: none; }
  svg { flex: none; width: 36px; height: 36px; }
  .name { font-size: 15px; }
  .kind { font-size: 11px; color: #8fa3bf; margin-top: 2px; }
  .live { color: #ff5a4f; }
</style>
</head>
<body>
<header><b>●</b> 正在直播 · 共 8 个频道</header>

<a id="channel1" href="http://live.zentavi.example/play.asp?id=1" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#c62828"/>
    <circle cx="18" cy="18" r="10" fill="none" stroke="#fff" stroke-width="2"/>
    <path d="M8 18h20M18 8c-5 6-5 14 0 20M18 8c5 6 5 14 0 20" fill="none" stroke="#fff" stroke-width="1.5"/></svg>
  <div><div class="name">新闻综合</div><div class="kind"><span class="live">直播</span> · 高清</div></div>
</a>
<a id="channel2" href="http://live.zentavi.example/play.asp?id=2" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#2e7d32"/>
    <circle cx="18" cy="18" r="10" fill="#fff"/>
    <path d="M18 12l5 4-2 6h-6l-2-6z" fill="#2e7d32"/></svg>
  <div><div class="name">体育赛事</div><div class="kind"><span class="live">直播</span> · 高清</div></div>
</a>
<a id="channel3" href="http://live.zentavi.example/play.asp?id=3" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#6a1b9a"/>
    <rect x="9" y="10" width="18" height="16" rx="2" fill="#fff"/>
    <path d="M16 14v8l6-4z" fill="#6a1b9a"/></svg>
  <div><div class="name">电影点播</div><div class="kind">点播 · 高清</div></div>
</a>
<a id="channel4" href="http://live.zentavi.example/play.asp?id=4" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#ef6c00"/>
    <path d="M15 25V11l11-3v14" fill="none" stroke="#fff" stroke-width="2"/>
    <circle cx="12.5" cy="25" r="3" fill="#fff"/><circle cx="23.5" cy="22" r="3" fill="#fff"/></svg>
  <div><div class="name">音乐广播</div><div class="kind"><span class="live">直播</span> · 广播</div></div>
</a>
<a id="channel5" href="http://live.zentavi.example/play.asp?id=5" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#0277bd"/>
    <path d="M18 7l3.2 6.6 7.2 1-5.2 5 1.3 7.2L18 23.4l-6.5 3.4 1.3-7.2-5.2-5 7.2-1z" fill="#ffd54f"/></svg>
  <div><div class="name">少儿动画</div><div class="kind"><span class="live">直播</span> · 标清</div></div>
</a>
<a id="channel6" href="http://live.zentavi.example/play.asp?id=6" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#00695c"/>
    <path d="M8 26h20" stroke="#fff" stroke-width="2"/>
    <path d="M9 22l6-6 4 4 8-9" fill="none" stroke="#fff" stroke-width="2.5"/></svg>
  <div><div class="name">财经资讯</div><div class="kind"><span class="live">直播</span> · 高清</div></div>
</a>
<a id="channel7" href="http://live.zentavi.example/play.asp?id=7" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#ad1457"/>
    <path d="M18 8l2.6 6.4H27l-5.2 4 2 6.6L18 21l-5.8 4 2-6.6-5.2-4h6.4z" fill="none" stroke="#fff" stroke-width="2"/></svg>
  <div><div class="name">综艺娱乐</div><div class="kind"><span class="live">直播</span> · 高清</div></div>
</a>
<a id="channel8" href="http://live.zentavi.example/play.asp?id=8" target="_blank">
  <svg viewBox="0 0 36 36"><rect width="36" height="36" rx="8" fill="#4e342e"/>
    <path d="M7 26l7-11 5 7 3-4 7 8z" fill="#fff"/><circle cx="25" cy="11" r="3" fill="#ffd54f"/></svg>
  <div><div class="name">纪实探索</div><div class="kind"><span class="live">直播</span> · 超清 H.265</div></div>
</a>

<!-- Tells the loopback service what happens on the list, as the tests' own
     list does, so the same test helpers drive this one. -->
<script>
function report(e){new Image().src='/report?event='+e+'&t='+Date.now();}
// The engine may fire focus twice for one change: report changes only.
var focused=false;
function track(now){if(now!==focused){focused=now;report(now?'list-focus':'list-blur');}}
window.addEventListener('focus',function(){track(true)});
window.addEventListener('blur',function(){track(false)});
document.addEventListener('mousedown',function(){report('list-click')});
document.addEventListener('mouseover',function(e){var a=e.target.closest('a');
report('list-hover&link='+(a?a.id:'none'))});
window.addEventListener('load',function(){report('list-ready')});
</script>
</body>
</html>
