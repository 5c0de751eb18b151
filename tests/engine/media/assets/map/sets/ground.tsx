<?xml version="1.0" encoding="UTF-8"?>
 <tileset name="ground" tilewidth="32" tileheight="16" tilecount="3" columns="3">
  <image source="ground.png" width="96" height="16"/>
  <tile id="0">
   <properties>
    <property name="type" value="platform"/>
   </properties>
  </tile>
  <tile id="1">
   <properties>
    <property name="type" value="floor"/>
   </properties>
  </tile>
 </tileset>
